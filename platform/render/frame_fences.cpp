#include "platform/render/frame_fences.h"

#include "platform/render/gl.h"

namespace platform {

namespace {

// A frame that is not drawn within this long is waited for no more (a lost context, say): the
// caller goes on rather than hanging.
constexpr GLuint64 kWaitNanoseconds = 2'000'000'000;

}  // namespace

FrameFences::~FrameFences() {
  Clear();
}

void FrameFences::FrameDone() {
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (fence != nullptr) fences_.push_back(fence);
  while (static_cast<int>(fences_.size()) > limit_) {
    auto oldest = static_cast<GLsync>(fences_.front());
    fences_.pop_front();
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
    glDeleteSync(oldest);
  }
}

void FrameFences::Clear() {
  for (void* fence : fences_) glDeleteSync(static_cast<GLsync>(fence));
  fences_.clear();
}

}  // namespace platform
