#pragma once
// Components that keep a UI element's size or placement in step with a text: holders that resize their
// rect or relayout their group, a text-and-icon pair kept centred, an arrow pointing at a 3D object and a
// mark kept beside the end of a text.
#include <cstdint>
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "framework/core/base.h"
#include "framework/layout/layout_groups.h"
#include "framework/texts/base_text.h"
#include "framework/ui/canvas_element.h"

namespace Kestrin::UI {

/// Sets a plain text and makes its own rect as wide as the text plus `additionalSize`.
class ResizableTextHolder : public Core::Base {
 public:
  ENG_COMPONENT(ResizableTextHolder)

  float additionalSize = 0;
  eng::Ref<eng::Text> text;

  /// Throws NullReferenceException when `text` is unset; InvalidCastException without an own rect.
  virtual void SetText(std::string value);
  /// The decimal form, so -5 shows "-5".
  virtual void SetText(int value);
  /// Own rect width = the text's preferred width + `additionalSize` (so an empty text gives just that).
  virtual void Resize();

  static void DescribeFields(eng::Fields<ResizableTextHolder>& f);
};

/// ResizableTextHolder for a rich ("mesh") text.
class ResizableTextHolderMeshText : public Core::Base {
 public:
  ENG_COMPONENT(ResizableTextHolderMeshText)

  float additionalSize = 0;
  eng::Ref<eng::RichText> text;

  /// Throws NullReferenceException when `text` is unset; InvalidCastException without an own rect.
  virtual void SetText(std::string value);
  virtual void SetText(int value);
  virtual void Resize();

  static void DescribeFields(eng::Fields<ResizableTextHolderMeshText>& f);
};

/// Sets a plain text, then relays out the group it sits in.
class ResizableTextHolder2 : public Core::Base {
 public:
  ENG_COMPONENT(ResizableTextHolder2)

  eng::Ref<eng::Text> text;
  eng::Ref<IBaseLayoutGroup> layoutGroup;

  /// Throws NullReferenceException when `text` or `layoutGroup` is unset.
  virtual void SetText(std::string value);

  static void DescribeFields(eng::Fields<ResizableTextHolder2>& f);
};

/// A text and an icon side by side, kept centred on anchored x 0 as the text changes.
class TextWithImage : public Core::Base {
 public:
  ENG_COMPONENT(TextWithImage)

  eng::Ref<Core::Base> leftComponent;
  eng::Ref<Core::Base> rightComponent;
  float distanceBetween = 0;
  bool isTextAtLeft = false;
  eng::Ref<Core::Base> image;
  eng::Ref<BaseText> text;

  /// Decides once which side holds the text: the left one when it is a BaseText, else the right one.
  /// Once `text` is set, later changes of the two sides are not looked at.
  virtual void TrySetupReferences();
  /// Sets the text and centres the pair again. Throws NullReferenceException when no side is a text.
  virtual void SetText(std::string value);
  BaseText* GetText() const { return text.Get(); }
  /// Moves only the x positions so the pair, with `distanceBetween` between them, is centred on x 0.
  virtual void CenterText();

  static void DescribeFields(eng::Fields<TextWithImage>& f);
};

/// Turns its own rect every frame so its local y axis points at the canvas position of a world object.
class UI_LookAt : public Core::Base {
 public:
  ENG_COMPONENT(UI_LookAt)

  eng::Ref<CanvasElement> canvasElement;
  eng::Ref<eng::Transform> worldSpaceTarget;
  eng::Ref<eng::RectTransform> rectTransform;

  /// Points the rect once; a frame does the same. Does nothing while a reference is unset.
  void PointAtTarget();

  static void DescribeFields(eng::Fields<UI_LookAt>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;
};

}  // namespace Kestrin::UI

namespace Grotmar {

/// Keeps a mark `offset` beyond the left or right end of a rich text centred on the mark's parent, and
/// follows every change of that text while enabled.
class AlignToText : public eng::Component {
 public:
  ENG_COMPONENT(AlignToText)

  enum class Align { left = 0, right = 1 };

  float offset = 0;
  Align align = Align::left;
  eng::Ref<eng::RichText> text;
  eng::Ref<eng::RectTransform> rectTransform;

  /// Editor step when the component is added or reset: `text` = the rich text here or on a parent.
  void OnEditorReset();
  /// Realigns when `changed` is our text; other texts are ignored.
  void OnTextChanged(const eng::Object* changed);
  /// Anchored x = ±(half the text width + `offset`), + for right; y kept. Nothing without a text or rect.
  void Realign();
  /// Whether it currently listens to text changes.
  bool IsListening() const { return listener_ != 0; }

  static void DescribeFields(eng::Fields<AlignToText>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  std::uint64_t listener_ = 0;
};

}  // namespace Grotmar
