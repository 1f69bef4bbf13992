/*
 * Keeps rects and positions in step with text. The setters write the text first and measure or lay
 * out afterwards, so the result fits the new content. UI_LookAt instead recomputes on every frame,
 * and AlignToText reacts to change notices while enabled. Unset references are treated in two
 * ways: the setters throw through Required, while PointAtTarget and Realign return without doing
 * anything.
 */
#include "framework/layout/text_holders.h"

#include <string>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Kestrin::UI {

namespace {
// Checks the reference before it is dereferenced, so an unset one surfaces as an exception instead
// of undefined behaviour.
template <class T>
T& Required(const eng::Ref<T>& ref) {
  if (!ref) throw NullReferenceException();
  return *ref;
}
}  // namespace

void ResizableTextHolder::SetText(std::string value) {
  Required(text).SetText(std::move(value));
  Resize();
}

// Goes through the virtual string overload, so overriding that one changes how numbers are shown
// too.
void ResizableTextHolder::SetText(int value) { SetText(std::to_string(value)); }

void ResizableTextHolder::Resize() { SetRectWidth(Required(text).GetPreferredWidth() + additionalSize); }

void ResizableTextHolderMeshText::SetText(std::string value) {
  Required(text).SetText(std::move(value));
  Resize();
}

void ResizableTextHolderMeshText::SetText(int value) { SetText(std::to_string(value)); }

void ResizableTextHolderMeshText::Resize() { SetRectWidth(Required(text).GetPreferredWidth() + additionalSize); }

void ResizableTextHolder2::SetText(std::string value) {
  Required(text).SetText(std::move(value));
  // By now the text has changed: an unset `layoutGroup` throws but leaves the new text in place.
  Required(layoutGroup).UpdateLayout();
}

void TextWithImage::TrySetupReferences() {
  // `text` is a described field as well, so it may be set before the first call; `isTextAtLeft`
  // and `image` are then used as they stand and must agree with it.
  if (text) return;
  // With a BaseText on both sides the left one wins and the right one is placed as the image. With
  // none, `text` stays unset and the next call tries again.
  if (auto* left = dynamic_cast<BaseText*>(leftComponent.Get())) {
    isTextAtLeft = true;
    text = left;
    image = rightComponent;
  } else {
    isTextAtLeft = false;
    text = dynamic_cast<BaseText*>(rightComponent.Get());
    image = leftComponent;
  }
}

void TextWithImage::SetText(std::string value) {
  TrySetupReferences();
  Required(text).SetText(std::move(value));
  CenterText();
}

// Does not resolve the references itself, so it throws if `text` or `image` is still unset. The
// text counts with its preferred width, the image with its actual rect width.
void TextWithImage::CenterText() {
  BaseText& t = Required(text);
  Core::Base& i = Required(image);
  const float tw = t.GetPreferredWidth();
  const float iw = i.GetRectWidth();
  const float d = distanceBetween;
  // Left edge of the pair. Text 100, gap 10 and image 30 start at -70: with the text at left its
  // centre is -20 and the image's 55; with the image at left they are 20 and -55.
  const float start = -(tw + d + iw) / 2;
  if (isTextAtLeft) {
    const float textX = start + tw / 2;
    t.SetAnchoredPositionX(textX);
    i.SetAnchoredPositionX(textX + tw / 2 + d + iw / 2);
  } else {
    const float imageX = start + iw / 2;
    i.SetAnchoredPositionX(imageX);
    t.SetAnchoredPositionX(imageX + iw / 2 + d + tw / 2);
  }
}

// Replaces any assigned `rectTransform` with the object's own; on an object without one it becomes
// null and PointAtTarget does nothing.
void UI_LookAt::OnCreated() { rectTransform = dynamic_cast<eng::RectTransform*>(GetTransform()); }

void UI_LookAt::OnFrame() { PointAtTarget(); }

void UI_LookAt::PointAtTarget() {
  if (!canvasElement || !worldSpaceTarget || !rectTransform) return;
  const eng::Vector3 p = canvasElement->GetRectWorldSpacePositionFromWorldSpacePoint(worldSpaceTarget->GetPosition());
  // Only the direction from the rect to the target matters, not the distance.
  rectTransform->SetRotation(eng::Quaternion::FromToRotation(eng::Vector3::Up(), p - rectTransform->GetPosition()));
}

void ResizableTextHolder::DescribeFields(eng::Fields<ResizableTextHolder>& f) {
  f("additionalSize", &ResizableTextHolder::additionalSize)("text", &ResizableTextHolder::text);
}

void ResizableTextHolderMeshText::DescribeFields(eng::Fields<ResizableTextHolderMeshText>& f) {
  f("additionalSize", &ResizableTextHolderMeshText::additionalSize)("text", &ResizableTextHolderMeshText::text);
}

void ResizableTextHolder2::DescribeFields(eng::Fields<ResizableTextHolder2>& f) {
  f("text", &ResizableTextHolder2::text)("layoutGroup", &ResizableTextHolder2::layoutGroup);
}

void TextWithImage::DescribeFields(eng::Fields<TextWithImage>& f) {
  f("leftComponent", &TextWithImage::leftComponent)("rightComponent", &TextWithImage::rightComponent)(
      "distanceBetween", &TextWithImage::distanceBetween)("isTextAtLeft", &TextWithImage::isTextAtLeft)(
      "image", &TextWithImage::image)("text", &TextWithImage::text);
}

void UI_LookAt::DescribeFields(eng::Fields<UI_LookAt>& f) {
  f("canvasElement", &UI_LookAt::canvasElement)("worldSpaceTarget", &UI_LookAt::worldSpaceTarget)(
      "rectTransform", &UI_LookAt::rectTransform);
}

}  // namespace Kestrin::UI

namespace Grotmar {

void AlignToText::OnEditorReset() { text = GetComponentInParent<eng::RichText>(true); }

// The rect must be found before Realign, which needs it. Realigning here also catches up with text
// changes made while disabled, when nothing was listening.
void AlignToText::OnEnabled() {
  rectTransform = dynamic_cast<eng::RectTransform*>(GetTransform());
  Realign();
  // Owned by this component, so a destroyed mark never hears a change.
  listener_ = eng::TextChangedNotice::Add(this, [this](eng::RichText& changed) { OnTextChanged(&changed); });
}

void AlignToText::OnDisabled() {
  eng::TextChangedNotice::Remove(listener_);
  listener_ = 0;
}

void AlignToText::OnDestroyed() { OnDisabled(); }

void AlignToText::OnTextChanged(const eng::Object* changed) {
  if (text && changed == text.Get()) Realign();
}

void AlignToText::Realign() {
  if (!text || !rectTransform) return;
  const float sign = align == Align::right ? 1.0f : -1.0f;
  eng::Vector2 position = rectTransform->GetAnchoredPosition();
  // A width of 200 and an offset of 10 give 110 on the right and -110 on the left, so a positive
  // offset moves the mark outwards on either side.
  position.x = (text->GetPreferredWidth() * 0.5f + offset) * sign;
  rectTransform->SetAnchoredPosition(position);
}

void AlignToText::DescribeFields(eng::Fields<AlignToText>& f) {
  f("offset", &AlignToText::offset)("align", &AlignToText::align)("text", &AlignToText::text)(
      "rectTransform", &AlignToText::rectTransform);
}

}  // namespace Grotmar
