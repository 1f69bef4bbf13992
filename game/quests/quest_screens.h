#pragma once
// The quests on screen: the list (a row per active quest, the refresh countdown, ten icons flying to the
// counter at a claim), the lobby's mission button with a knob per completed quest, the pulsing badge while a
// quest waits to be claimed, and the in-game tracker of one quest that a constant flag keeps hidden.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/operation_list.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace eng

namespace Kestrin::UI {
class BaseButton;
class BaseMeshText;
}  // namespace Kestrin::UI

namespace Zarvik {

struct Quest;
class QuestManager;

class QuestListElement : public eng::Component {
 public:
  ENG_COMPONENT(QuestListElement)

  std::vector<eng::Ref<eng::Text>> descriptions;
  eng::Ref<eng::Text> reward;
  eng::Ref<eng::Text> progress;
  eng::Ref<Kestrin::UI::BaseButton> claim;
  eng::Ref<eng::GameObject> progressBar;
  eng::Ref<eng::Image> progressFill;
  eng::Ref<eng::Image> rewardSprite;
  eng::Ref<eng::GameObject> active;
  eng::Ref<eng::GameObject> completed;

  /// `onClaim` gets the reward icon's world position at the click.
  void Initialize(QuestManager* manager, const Quest* quest, const eng::Sprite* rewardIcon,
                  std::function<void(eng::Vector3)> onClaim);
  void FillData();
  void ShowAsActive();
  void ShowAsReadyForClaim();
  void ShowAsCompleted();
  const Quest* GetQuest() const { return quest; }

  static void DescribeFields(eng::Fields<QuestListElement>& f);

 private:
  eng::Ref<QuestManager> manager;
  const Quest* quest = nullptr;
};

class QuestListScreen : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(QuestListScreen)

  static constexpr int kThrownIcons = 10;

  eng::Ref<QuestListElement> questUIElement;
  eng::Ref<eng::Transform> questUIContainer;
  eng::Ref<eng::Text> timer;
  const eng::Sprite* crystalsIcon = nullptr;
  const eng::Sprite* coinsIcon = nullptr;
  eng::Ref<eng::Image> flyOutAnimationSprite;
  eng::Ref<eng::RectTransform> coinsAnimationTarget;
  eng::Ref<eng::RectTransform> gemsAnimationTarget;
  eng::Ref<Kestrin::UI::BaseButton> closeButton;

  void Subscribe() override;
  void Unsubscribe() override;
  void Refresh();
  void Clear();
  /// Starts the claim of quest `index` from the world point `from`.
  void OnClaim(eng::Vector3 from, int index);
  /// Pays the quest's reward; `Crystals` in gems, `Money` in coins, anything else nothing.
  static void GiveReward(const Quest& quest);
  /// One icon from `from` to `to` along a curve through a random midpoint, shrinking as it goes.
  void ThrowCurrency(eng::Vector3 from, eng::RectTransform* to, const eng::Sprite* sprite, float duration,
                     std::function<void()> onComplete);
  void Click_Close();
  const std::vector<eng::Ref<QuestListElement>>& GetRows() const { return activeQuestsElements; }
  bool IsClaiming() const { return claimRoutine.IsRunning(); }

  static void DescribeFields(eng::Fields<QuestListScreen>& f);

 protected:
  void OnCreated() override;
  void OnStartShowing() override;
  void OnStartHiding() override;

 private:
  static eng::Routine ClaimRoutine(QuestListScreen* self, eng::Vector3 from, int index);
  void OnTimeTick(std::string text);
  void ShowSelf() { Show(); }
  eng::Ref<QuestManager> questManager;
  std::vector<eng::Ref<QuestListElement>> activeQuestsElements;
  eng::RoutineHandle claimRoutine;
  Kestrin::SubscriptionSet listening;
};

class MissionButtonProgress : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(MissionButtonProgress)
  eng::Ref<eng::GameObject> knob;
  void ActivateKnob();
  void DeactivateKnob();
  static void DescribeFields(eng::Fields<MissionButtonProgress>& f);
};

class MissionButton : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(MissionButton)

  std::vector<eng::Ref<MissionButtonProgress>> missionsProgress;
  eng::Ref<Kestrin::UI::BaseMeshText> timeText;

  /// Knobs now, then the countdown every second until StopTrackProgression.
  void StartTrackProgression();
  void StopTrackProgression();
  void UpdateMissionsProgress();
  void OnTimeTick(std::string text);
  void Click_OpenQuests();

  static void DescribeFields(eng::Fields<MissionButton>& f);
  static void DescribeOperations(eng::Operations<MissionButton>& o);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  Kestrin::SubscriptionSet lobbyListening;
  bool tracking = false;
};

class SingleQuestTrackerScreen : public Kestrin::UI::CanvasElement {
 public:
  ENG_COMPONENT(SingleQuestTrackerScreen)

  eng::Ref<eng::Text> description;
  eng::Ref<eng::Text> progressText;
  eng::Ref<eng::Image> progressFill;
  eng::Ref<eng::GameObject> completedMark;
  eng::Ref<eng::RectTransform> holder;

  void Subscribe() override;
  void Unsubscribe() override;
  eng::Vector2 GetHolderInitialPosition() const { return holderInitialPosition; }

  static void DescribeFields(eng::Fields<SingleQuestTrackerScreen>& f);

 private:
  void HideAtOnce() { InstantHide(); }
  /// Would show the tracker at the countdown; the flag that allows it is constant false.
  void OnCountdownStart();
  eng::Vector2 holderInitialPosition;
  Kestrin::SubscriptionSet listening;
};

}  // namespace Zarvik

class QuestRefreshedNotifications : public Kestrin::Core::Base {
 public:
  ENG_COMPONENT(QuestRefreshedNotifications)

  eng::Ref<Kestrin::Core::Base> notification;

  void ShowOrHide();
  void Animate();

  static void DescribeFields(eng::Fields<QuestRefreshedNotifications>& f);

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  Kestrin::SubscriptionSet listening;
};
