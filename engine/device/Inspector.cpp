/*
 * Shows a debug overlay over the running game: frame figures, time controls, the scene tree, the
 * fields of the selected object and the log. Input goes through Handle, BeforeFrame turns the
 * pause and speed controls into the clock's debug scale, and AfterFrame collects the figures
 * shown. Drawing happens in an overlay callback of the renderer while visible is set. Component
 * fields are edited through JSON: written out, changed by a widget, and read back, with the value
 * from before kept for one undo.
 */
#include "engine/device/Inspector.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/assets/FieldContext.h"
#include "engine/assets/TypeInfo.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/RenderSystem.h"
#include "engine/device/Window.h"
#include "engine/render/DebugLineSystem.h"

namespace engine {
namespace {

// Finds search anywhere in name, ignoring case: "arm" matches "LeftArm". An empty search matches
// everything.
bool Matches(const std::string& name, const std::string& search) {
  if (search.empty()) return true;
  auto lower = [](char c) {
    // The cast matters because std::tolower is undefined for negative char values.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  auto it = std::search(name.begin(), name.end(), search.begin(), search.end(),
                        [&](char a, char b) { return lower(a) == lower(b); });
  return it != name.end();
}

// True when the object or any descendant matches, so the tree keeps the parents that lead to a
// match.
bool AnyBelowMatches(SceneObject& object, const std::string& search) {
  if (Matches(object.name, search)) return true;
  for (int i = 0; i < object.ChildCount(); ++i)
    if (AnyBelowMatches(*object.Child(i), search)) return true;
  return false;
}

// ImGui's text input over a std::string that grows as needed.
bool InputString(const char* label, std::string& text, ImGuiInputTextFlags flags = 0) {
  // ImGui calls this when the text outgrows the buffer. Resizing may move the string's storage, so
  // Buf has to be pointed at the new place.
  auto grow = [](ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
      auto* s = static_cast<std::string*>(data->UserData);
      s->resize(static_cast<std::size_t>(data->BufTextLen));
      data->Buf = s->data();
    }
    return 0;
  };
  // The size given is the capacity plus one for the terminator std::string keeps.
  return ImGui::InputText(label, text.data(), text.capacity() + 1,
                          flags | ImGuiInputTextFlags_CallbackResize, grow, &text);
}

}  // namespace

// The ImGui context must exist already, as the SDL backend attaches to it. The overlay reads
// visible on each call, so F1 needs no registering or removing.
Inspector::Inspector(Runtime& runtime, Window& window, RenderSystem& renderer)
    : runtime_(runtime), renderer_(renderer) {
  ImGui_ImplSDL2_InitForOpenGL(window.Native(), window.Context());
  runtime.System<FrameProbeSystem>();
  renderer.AddOverlay([this] {
    if (visible) Draw();
  });
}

Inspector::~Inspector() {
  ImGui_ImplSDL2_Shutdown();
}

// Returns true when the event is the inspector's and the game should not see it. The function keys
// are tested before visible, so F1 can bring a hidden inspector back; key repeats are left out so
// that holding a key does not flicker.
bool Inspector::Handle(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && !event.key.repeat) {
    if (event.key.keysym.scancode == SDL_SCANCODE_F1) {
      visible = !visible;
      return true;
    }
    if (event.key.keysym.scancode == SDL_SCANCODE_F2 && runtime_.Authoring()) {
      renderer_.drawPhysicsShapes = !renderer_.drawPhysicsShapes;
      return true;
    }
  }
  if (!visible) return false;
  // ImGui gets the event even when the result is false; the flags below only decide whether the
  // game gets it as well.
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard || io.WantTextInput;
    default:
      return false;
  }
}

// Run before the frame's time is taken from the clock. Paused with a time scale of 0.5, a
// requested step gives one frame at 0.5 and the next is back at 0.
void Inspector::BeforeFrame() {
  Clock& clock = runtime_.GetClock();
  // The game's own scale (its pause screen) is left to the game.
  if (!paused_) {
    clock.debugScale = timeScale_;
  } else {
    clock.debugScale = stepOne_ ? timeScale_ : 0.0f;
    stepOne_ = false;
  }
}

// The allocation counter is a running total, so one frame's figure is its difference from the last
// reading.
void Inspector::AfterFrame(double frameSeconds) {
  frameMs_ = frameSeconds * 1000.0;
  if (const auto* probe = runtime_.FindSystem<FrameProbeSystem>()) steps_ = probe->Steps();
  if (allocationCount) {
    const std::uint64_t now = allocationCount();
    allocationsPerFrame_ = static_cast<double>(now - lastAllocations_);
    lastAllocations_ = now;
  }
}

void Inspector::Draw() {
  // Both backends start their frame before ImGui::NewFrame, which uses the display size and input
  // they supply.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(360, 520), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Inspector (F1)")) {
    DrawControls();
    if (gamePanel && ImGui::CollapsingHeader("Game", ImGuiTreeNodeFlags_DefaultOpen)) gamePanel();
    if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) {
      InputString("Search", search_);
      ImGui::BeginChild("tree", ImVec2(0, 180), true);
      Scene& scene = runtime_.GetScene();
      for (int i = 0; i < scene.RootCount(); ++i) DrawTree(*scene.Root(i));
      ImGui::EndChild();
    }
    if (ImGui::CollapsingHeader("Selection", ImGuiTreeNodeFlags_DefaultOpen)) DrawSelection();
  }
  // End is due even when Begin returned false for a collapsed window; the same holds for EndChild.
  ImGui::End();
  // The log has a window of its own along the bottom, where it covers the least of the game.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // On a display 720 high the window starts at 492 and ends at 712, leaving a margin of 8. The
  // lower limits keep it on screen and readable on small displays.
  ImGui::SetNextWindowPos(ImVec2(8, std::max(8.0f, display.y - 228)), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(std::max(200.0f, display.x - 16), 220), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Log (F1)")) DrawLog();
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Inspector::DrawControls() {
  const RenderStats& stats = renderer_.Stats();
  ImGui::Text("frame %.2f ms  steps %d  render CPU %.0f us", frameMs_, steps_,
              stats.cpuMicroseconds);
  ImGui::Text("draw calls %d  instances %d  allocations/frame %s", stats.drawCalls, stats.instances,
              allocationCount ? fmt::format("{:.0f}", allocationsPerFrame_).c_str() : "n/a");
  ImGui::Checkbox("Pause", &paused_);
  ImGui::SameLine();
  if (ImGui::Button("Step one frame")) StepOneFrame();
  ImGui::SliderFloat("Time scale", &timeScale_, 0.0f, 4.0f, "%.2f");
  if (runtime_.Authoring()) ImGui::Checkbox("Physics shapes (F2)", &renderer_.drawPhysicsShapes);
  ImGui::Checkbox("Debug lines", &renderer_.drawDebugLines);
}

void Inspector::DrawLog() {
  ImGui::Checkbox("Debug level", &showDebugLines_);
  ImGui::SameLine();
  ImGui::TextDisabled("last %zu of %zu lines", recentLog_.Size(), recentLog_.Total());
  ImGui::BeginChild("lines", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
  for (std::size_t i = 0; i < recentLog_.Size(); ++i) {
    const LogRecord& record = recentLog_.At(i);
    // Hidden debug lines still count in the totals above.
    if (record.level == LogLevel::Debug && !showDebugLines_) continue;
    ImU32 colour = IM_COL32(220, 220, 220, 255);
    if (record.level == LogLevel::Debug) colour = IM_COL32(140, 140, 140, 255);
    if (record.level == LogLevel::Warning) colour = IM_COL32(240, 200, 90, 255);
    if (record.level == LogLevel::Error) colour = IM_COL32(250, 110, 100, 255);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    if (record.context.empty())
      ImGui::TextUnformatted(record.text.c_str());
    else
      ImGui::Text("%s (%s)", record.text.c_str(), record.context.c_str());
    ImGui::PopStyleColor();
  }
  // New lines scroll into view, unless the reader has scrolled up.
  if (recentLog_.Total() != shownLogTotal_ && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4.0f)
    ImGui::SetScrollHereY(1.0f);
  // Noted even when the view did not scroll, so a reader who later returns to the end is not moved
  // by lines that came in meanwhile.
  shownLogTotal_ = recentLog_.Total();
  ImGui::EndChild();
}

// Draws the object and, when its node is open, its children by recursion. Branches without a match
// for the search are left out.
void Inspector::DrawTree(SceneObject& object) {
  if (!AnyBelowMatches(object, search_)) return;
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.TryGet() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  // A search forces nodes open so that matches deep in the tree show without clicking.
  if (!search_.empty()) ImGui::SetNextItemOpen(true);
  if (!object.ActiveInHierarchy())
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(150, 150, 150, 255));
  // The instance id identifies the node, so objects that share a name open and close separately.
  const bool open =
      ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<std::uintptr_t>(object.InstanceId())),
                        flags, "%s", object.name.c_str());
  if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
  // A click on the arrow opens or closes the node without selecting it.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
    selected_ = &object;
    runtime_.System<DebugLineSystem>().selected = &object;
  }
  // TreePop belongs to open nodes only. Leaves report open too, so they go through the loop with
  // no children and reach it.
  if (!open) return;
  for (int i = 0; i < object.ChildCount(); ++i) DrawTree(*object.Child(i));
  ImGui::TreePop();
}

void Inspector::DrawSelection() {
  // Stands before the selection check, so the last edit can be undone whatever is selected now.
  if (undoField_ && undoComponent_) {
    if (ImGui::Button(("Undo " + undoLabel_).c_str())) Undo();
  }
  SceneObject* object = selected_.TryGet();
  if (!object) {
    ImGui::TextDisabled("Select an object in the scene tree");
    return;
  }
  bool active = object->ActiveSelf();
  if (ImGui::Checkbox(object->name.c_str(), &active)) object->SetActive(active);
  Transform& t = object->GetTransform();
  // Works on copies and writes back through the setters, which keep the world placement up to
  // date. The angles come from the quaternion, so -10 entered reads back as 350. These edits do
  // not touch the undo value.
  Vec3 position = t.LocalPosition(), euler = t.LocalEuler(), scale = t.LocalScale();
  if (ImGui::DragFloat3("Position", &position.x, 0.05f)) t.SetLocalPosition(position);
  if (ImGui::DragFloat3("Rotation", &euler.x, 0.5f)) t.SetLocalEuler(euler);
  if (ImGui::DragFloat3("Scale", &scale.x, 0.02f)) t.SetLocalScale(scale);
  for (int i = 0; i < object->ComponentCount(); ++i) {
    Component& component = *object->ComponentAt(i);
    // The transform has its own controls above.
    if (&component == &t) continue;
    const TypeInfo* type = TypeRegistry::Instance().FindFor(component);
    // Separates the widgets of components that share a type and so have the same labels.
    ImGui::PushID(static_cast<int>(component.InstanceId()));
    const std::string title = type ? type->Name() : component.TypeName();
    if (ImGui::TreeNodeEx(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      bool enabled = component.Enabled();
      if (ImGui::Checkbox("enabled", &enabled)) component.SetEnabled(enabled);
      // Without type information there are no fields to list, and just the title and the enabled
      // box appear.
      if (type) {
        void* self = type->Cast(&component);
        for (const FieldInfo* field : type->Fields())
          if (field->Authored()) DrawField(component, *field, self);
      }
      ImGui::TreePop();
    }
    ImGui::PopID();
  }
}

// Draws one widget for the field and applies an edit at once. The object pointer must be the one
// type->Cast gave for this component, since Write and Read work on it directly.
void Inspector::DrawField(Component& component, const FieldInfo& field, void* object) {
  WriteContext writing(FieldMode::Authored);
  Json value;
  field.Write(object, value, writing);
  // Kept to tell real changes from untouched values, and as the value Undo restores.
  const Json before = value;
  bool changed = false;
  const char* name = field.Name().c_str();
  switch (field.Kind()) {
    case FieldKind::Bool: {
      bool b = value.is_boolean() && value.get<bool>();
      changed = ImGui::Checkbox(name, &b);
      value = b;
      break;
    }
    case FieldKind::Int:
    case FieldKind::Int64:
    case FieldKind::Enum: {
      int i = value.is_number() ? value.get<int>() : 0;
      changed = ImGui::InputInt(name, &i);
      value = i;
      break;
    }
    case FieldKind::Float:
    case FieldKind::Double: {
      float f = value.is_number() ? value.get<float>() : 0.0f;
      changed = ImGui::DragFloat(name, &f, 0.01f);
      value = f;
      break;
    }
    case FieldKind::String: {
      std::string s = value.is_string() ? value.get<std::string>() : std::string();
      // The string is applied on Enter, so half-typed text never reaches the component. ImGui
      // holds the text being typed, although s is filled anew each frame.
      changed = InputString(name, s, ImGuiInputTextFlags_EnterReturnsTrue);
      value = s;
      break;
    }
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Vec4:
    case FieldKind::Quat: {
      float v[4] = {0, 0, 0, 0};
      // At most four numbers are edited; a value that is not an array gives 0 components.
      const int n = value.is_array() ? std::min<int>(4, static_cast<int>(value.size())) : 0;
      for (int k = 0; k < n; ++k) v[k] = value[static_cast<std::size_t>(k)].get<float>();
      // Leaving out the first letter matches both "colour" and "Colour"; such a field with four
      // numbers gets a colour picker.
      if (field.Name().find("olour") != std::string::npos && n == 4)
        changed = ImGui::ColorEdit4(name, v);
      else
        changed = ImGui::DragScalarN(name, ImGuiDataType_Float, v, n, 0.01f);
      for (int k = 0; k < n; ++k) value[static_cast<std::size_t>(k)] = v[k];
      break;
    }
    default: {
      // Records, lists, references, curves: their JSON, edited as text.
      std::string text = value.dump();
      changed = InputString(name, text, ImGuiInputTextFlags_EnterReturnsTrue);
      if (changed) {
        // Exceptions are off, so malformed text gives a discarded value and the edit is dropped.
        value = Json::parse(text, nullptr, false);
        changed = !value.is_discarded();
      }
      break;
    }
  }
  // The cases above assign value even when nothing was edited, so changed is needed besides the
  // comparison. The comparison drops edits that end on the same value, such as Enter on unchanged
  // text.
  if (!changed || value == before) return;
  Remember(component, field, before);
  ReadContext reading(FieldMode::Authored, "inspector", nullptr);
  field.Read(value, object, reading);
  // Called after the new value is in place, so the component can react to it.
  component.OnEdited();
}

void Inspector::Remember(Component& component, const FieldInfo& field, const Json& before) {
  // Dragging a value edits it every frame; the undo keeps the value from before the drag.
  if (undoComponent_.TryGet() == &component && undoField_ == &field && ImGui::IsMouseDown(0))
    return;
  // There is one step of undo: remembering an edit of another field replaces this one.
  undoComponent_ = &component;
  undoField_ = &field;
  undoValue_ = before;
  undoLabel_ = field.Name();
}

// Puts the remembered value back the way DrawField applies an edit, OnEdited included. Nothing
// happens when the component is gone or its type is not registered.
void Inspector::Undo() {
  Component* component = undoComponent_.TryGet();
  if (!component || !undoField_) return;
  const TypeInfo* type = TypeRegistry::Instance().FindFor(*component);
  if (!type) return;
  ReadContext reading(FieldMode::Authored, "inspector", nullptr);
  undoField_->Read(undoValue_, type->Cast(component), reading);
  component->OnEdited();
  // Clearing both hides the undo button; the undone value is not kept, so there is no redo.
  undoComponent_ = Ref<Component>();
  undoField_ = nullptr;
}

}  // namespace engine
