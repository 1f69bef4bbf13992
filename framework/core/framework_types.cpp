#include "framework/core/framework_types.h"

#include "engine/assets/type_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_types.h"
#include "framework/camera/state_machine_camera.h"
#include "framework/camera/state_machine_camera_state.h"
#include "framework/core/custom_fade_all.h"
#include "framework/core/services.h"
#include "framework/input/input_manager.h"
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
  ENG_REGISTER_COMPONENT(Core::CustomFadeAll);
  // The engine registers only its core types by itself; the render types come in with the framework's.
  eng::RegisterRenderTypes();
  eng::RegisterUiTypes();
  // Sound and pointer input; the engine's audio source comes in here too, like the render types.
  ENG_REGISTER_COMPONENT(eng::AudioSource);
  ENG_REGISTER_COMPONENT(InputManager);
  ENG_REGISTER_COMPONENT(SimpleAudioSource);
  ENG_REGISTER_COMPONENT(DelayAudioSource);
  ENG_REGISTER_COMPONENT(AmbientAudioSource);
  // Screens and their canvas roots are placed in scenes.
  ENG_REGISTER_COMPONENT(UI::CanvasElement);
  ENG_REGISTER_COMPONENT(UI::CanvasManager);
  // Screens carry their text components in content.
  ENG_REGISTER_COMPONENT(UI::BaseText);
  ENG_REGISTER_COMPONENT(UI::BaseMeshText);
  // Saved points and layer records live in content files.
  Utils::RegisterUtilsTypes();
  // Camera poses live in settings assets and scene components; the rig is a scene component.
  ENG_REGISTER_RECORD(StateMachineCameraState);
  ENG_REGISTER_COMPONENT(StateMachineCamera);
}

}  // namespace Kestrin
