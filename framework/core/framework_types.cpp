#include "framework/core/framework_types.h"

#include "engine/assets/type_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/camera_rig/camera_rig_types.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_types.h"
#include "framework/analytics/ombrel_analytics_manager.h"
#include "framework/buttons/base_button.h"
#include "framework/buttons/toggle_buttons.h"
#include "framework/camera/state_machine_camera.h"
#include "framework/camera/state_machine_camera_state.h"
#include "framework/core/custom_fade_all.h"
#include "framework/core/services.h"
#include "framework/input/input_manager.h"
#include "framework/layout/layout_groups.h"
#include "framework/layout/text_holders.h"
#include "framework/layout/ui_animations.h"
#include "framework/joysticks/fixed_joystick.h"
#include "framework/joysticks/follow_joystick.h"
#include "framework/joysticks/touchpad.h"
#include "framework/monetization/ombrel_monetization_manager.h"
#include "framework/monetization/ombrel_rewarded_button.h"
#include "framework/sound/ambient_audio_source.h"
#include "framework/sound/delay_audio_source.h"
#include "framework/sound/simple_audio_source.h"
#include "framework/texts/base_mesh_text.h"
#include "framework/texts/base_text.h"
#include "framework/ui/canvas_element.h"
#include "framework/ui/canvas_manager.h"
#include "framework/utils/utils_types.h"

namespace Kestrin {

void RegisterFrameworkTypes() {
  ENG_REGISTER_ASSET(KestrinLogTypeScriptable);
  // Screens point animated targets, knobs and joystick parts at plain Base components.
  ENG_REGISTER_COMPONENT(Core::Base);
  ENG_REGISTER_COMPONENT(Core::CustomFadeAll);
  // The engine registers only its core types by itself; the render types come in with the framework's.
  eng::RegisterRenderTypes();
  eng::RegisterUiTypes();
  // Bodies and colliders are placed in scenes and templates.
  eng::RegisterPhysicsTypes();
  // Virtual cameras and the brain on the rendering camera.
  eng::RegisterCameraRigTypes();
  // Sound and pointer input; the engine's audio source comes in here too, like the render types.
  ENG_REGISTER_COMPONENT(eng::AudioSource);
  ENG_REGISTER_COMPONENT(InputManager);
  // Screens pick their steering widget in scene data.
  ENG_REGISTER_COMPONENT(UI::FixedJoystick);
  ENG_REGISTER_COMPONENT(UI::FollowJoystick);
  ENG_REGISTER_COMPONENT(UI::Touchpad);
  ENG_REGISTER_COMPONENT(SimpleAudioSource);
  ENG_REGISTER_COMPONENT(DelayAudioSource);
  ENG_REGISTER_COMPONENT(AmbientAudioSource);
  // Screens and their canvas roots are placed in scenes.
  ENG_REGISTER_COMPONENT(UI::CanvasElement);
  ENG_REGISTER_COMPONENT(UI::CanvasManager);
  // Screens carry their text components in content.
  ENG_REGISTER_COMPONENT(UI::BaseText);
  ENG_REGISTER_COMPONENT(UI::BaseMeshText);
  // Layout groups, small UI animations and text-driven placement are dropped onto screens in content.
  ENG_REGISTER_COMPONENT(UI::BaseHorizontalLayoutGroup);
  ENG_REGISTER_COMPONENT(UI::BaseVerticalLayoutGroup);
  ENG_REGISTER_COMPONENT(UI::BaseMatrixLayoutGroup);
  ENG_REGISTER_COMPONENT(UI::Blick);
  ENG_REGISTER_COMPONENT(UI::MoveLeftRight);
  ENG_REGISTER_COMPONENT(UI::FadeInOut);
  ENG_REGISTER_COMPONENT(ScaleAnimationOnEnable);
  ENG_REGISTER_COMPONENT(::AnchoredPositionYResetor);
  ENG_REGISTER_COMPONENT(UI::ResizableTextHolder);
  ENG_REGISTER_COMPONENT(UI::ResizableTextHolderMeshText);
  ENG_REGISTER_COMPONENT(UI::ResizableTextHolder2);
  ENG_REGISTER_COMPONENT(UI::TextWithImage);
  ENG_REGISTER_COMPONENT(UI::UI_LookAt);
  ENG_REGISTER_COMPONENT(Grotmar::AlignToText);
  // Saved points and layer records live in content files.
  Utils::RegisterUtilsTypes();
  // Camera poses live in settings assets and scene components; the rig is a scene component.
  ENG_REGISTER_RECORD(StateMachineCameraState);
  ENG_REGISTER_COMPONENT(StateMachineCamera);
  // Buttons and switches are placed on screens; the activated-look entries are records in their lists.
  ENG_REGISTER_RECORD(UI::StateDependableGraphic);
  ENG_REGISTER_RECORD(UI::StateDependableImageGraphic);
  ENG_REGISTER_RECORD(UI::StateDependableObject);
  ENG_REGISTER_COMPONENT(UI::ButtonColor);
  ENG_REGISTER_COMPONENT(UI::ButtonImage);
  ENG_REGISTER_COMPONENT(UI::ButtonPress);
  ENG_REGISTER_COMPONENT(UI::ButtonScale);
  ENG_REGISTER_COMPONENT(UI::InactiveButtonColor);
  ENG_REGISTER_COMPONENT(UI::ColorToggleButton);
  ENG_REGISTER_COMPONENT(UI::SoundImageToogleButton);
  // The publisher SDK wrappers are scene singletons; the rewarded button sits on screens. Its look entries
  // share their class names with the activated-look entries above, so they register under longer names.
  ENG_REGISTER_COMPONENT(Monetization::OmbrelMonetizationManager);
  ENG_REGISTER_COMPONENT(Analytics::OmbrelAnalyticsManager);
  eng::TypeRegistry::RegisterRecord<Monetization::StateDependableGraphic>("RewardedStateDependableGraphic");
  eng::TypeRegistry::RegisterRecord<Monetization::StateDependableImageGraphic>("RewardedStateDependableImageGraphic");
  eng::TypeRegistry::RegisterRecord<Monetization::StateDependableObject>("RewardedStateDependableObject");
  ENG_REGISTER_COMPONENT(Monetization::OmbrelRewardedButton);
}

}  // namespace Kestrin
