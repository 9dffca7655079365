/* The stb image codecs for the browser build. The desktop builds link Debian's libstb, which
   holds these; the browser build compiles them from the same Debian headers. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
