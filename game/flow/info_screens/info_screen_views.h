#pragma once
// What the info boards show. The colour view: the called colour and picture and the call's ticks, pulsing
// on the last three; it hides itself for good when a colour-call level has a single content. The trivia
// view: the question while the call runs, its answer from the call's end until the next call, pulsing on
// every tick. The memorise view: the memorise ticks under "MEMORIZE\nTILE\nCOLORS", then the called colour.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace eng {
class Image;
class Renderer;
}  // namespace eng

namespace Kestrin::UI {
class BaseMeshText;
}

namespace Zarvik::Game {

class TileContent;

/// The 0.6 / 1.4 / 1 pulse of a countdown number: the text's running sequences killed, its scale set to 1.
void PulseCountdownText(Kestrin::UI::BaseMeshText& text);

class InfoScreenDefaultInfo : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(InfoScreenDefaultInfo)

  eng::Ref<eng::Renderer> screenRenderer;
  eng::Ref<Kestrin::UI::BaseMeshText> countdownText;
  static constexpr eng::Color ClearScreenColor{0.2313726f, 0.2313726f, 0.2313726f, 1};

  void ClearInfoScreen();
  void TryHideIfOnly1TileContent();
  void OnStartTrackNextTileWithContent(const TileContent* content);
  void AnimateTik(int tick);
  void OnFinishTrackNextTileWithContent(const TileContent* content);

  static void DescribeFields(eng::Fields<InfoScreenDefaultInfo>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Kestrin::SubscriptionSet callEvents;
};

class InfoScreenDefaultTriviaInfo : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(InfoScreenDefaultTriviaInfo)

  eng::Ref<Kestrin::UI::BaseMeshText> countdownText;
  eng::Ref<eng::Image> infoImage;
  eng::Ref<Kestrin::UI::BaseMeshText> infoText;

  void ClearInfoScreen();
  /// `content` is a trivia item; the view is only shown in trivia levels. Anything else is logged.
  void OnStartTrackNextTileWithContent(const TileContent* content);
  void AnimateTik(int tick);
  void OnFinishTrackNextTileWithContent(const TileContent* content);

  static void DescribeFields(eng::Fields<InfoScreenDefaultTriviaInfo>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Kestrin::SubscriptionSet callEvents;
};

class InfoScreenPerfectMatchInfo : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(InfoScreenPerfectMatchInfo)

  static constexpr const char* kMemoriseText = "MEMORIZE\nTILE\nCOLORS";

  eng::Ref<eng::Renderer> screenRenderer;
  eng::Ref<Kestrin::UI::BaseMeshText> countdownText;
  eng::Ref<Kestrin::UI::BaseMeshText> infoText;
  eng::Color ClearScreenColor{0.2313726f, 0.2313726f, 0.2313726f, 1};

  void ClearInfoScreen();
  void OnMemoriseTimeLeftTik(int ticksLeft);
  void AnimateTik(int tick);
  void OnStartTrackNextTileWithContent(const TileContent* content);
  void OnFinishTrackNextTileWithContent(const TileContent* content);

  static void DescribeFields(eng::Fields<InfoScreenPerfectMatchInfo>& f);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Kestrin::SubscriptionSet memoriseEvents;
  Kestrin::SubscriptionSet callEvents;
};

}  // namespace Zarvik::Game
