#pragma once
// A pooled pop-up text ("+1") that rises and fades, or pops and fades, then goes back to its pool.
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "framework/pools/poolable_element.h"

namespace eng {
class Text;
}

namespace Zarvik::Game::UI {

class InfoText : public Kestrin::PoolableElement {
 public:
  ENG_COMPONENT(InfoText)

  /// How far the translate animation moves the text, in canvas units.
  eng::Vector2 TranslateOffset{0, 130};
  /// The plain text on the same object, taken when the element is created.
  eng::Ref<eng::Text> textComponent;

  void SetText(const std::string& text);
  /// Pops from scale 0, waits, fades, then returns to the pool.
  void AnimateScaleFade();
  /// Rises by TranslateOffset while it fades out at the end, then returns to the pool.
  void AnimateTranslateFade();

  static void DescribeFields(eng::Fields<InfoText>& f);

 protected:
  void OnCreated() override;

 private:
  void ReturnToPool();
};

}  // namespace Zarvik::Game::UI
