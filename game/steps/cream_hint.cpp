/*
 * Checks the step in every LateUpdate and localizes the view again only when the wanted key
 * differs from the one it holds.
 */
#include "game/steps/cream_hint.h"

#include "game/data/localization_view_text.h"
#include "game/steps/cream_step.h"

namespace game {

void CreamHint::LateUpdate() {
  auto* view = GetComponent<Localization_View_Text>();
  if (view == nullptr || !Step) return;
  const std::string& key = Step->SwitchedToSponge() ? SpongeKey : PencilKey;
  if (view->LocalizationKey == key) return;
  view->LocalizationKey = key;
  view->OnLocalize();
}

}  // namespace game
