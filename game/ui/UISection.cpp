/*
 * Passes a section marker's state to its animator and text; SetLevel turns the number's holder on,
 * and nothing here turns it off again.
 */
#include "game/ui/UISection.h"

#include "engine/assets/TypeRegistry.h"

#include <string>

#include "engine/core/SceneObject.h"

void UISection::SetLevel(std::int64_t level) {
  levelCont->SetActive(true);
  levelTxt->SetText(std::to_string(level));
}

void UISection::Refresh(bool current, bool complete) {
  anim->SetBool("Current", current);
  anim->SetBool("Complete", complete);
}

ENGINE_FIELDS(UISection, engine::Component) {
  t.Field("anim", &UISection::anim);
  t.Field("levelTxt", &UISection::levelTxt);
  t.Field("levelCont", &UISection::levelCont);
}
