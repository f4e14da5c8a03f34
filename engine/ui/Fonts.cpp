/*
 * Loads the regular and bold faces when the session's Fonts is built and finds them by exact name.
 */
#include "engine/ui/Fonts.h"

#include <string>

#include "engine/core/Services.h"

namespace engine::ui {

Fonts& Fonts::Get() {
  return Services::Of<Fonts>();
}

Fonts::Fonts()
    : regular_(std::make_unique<Font>(std::string(kRegular),
                                      std::string(kFolder) + std::string(kRegular) + ".ttf")),
      bold_(std::make_unique<Font>(std::string(kBold),
                                   std::string(kFolder) + std::string(kBold) + ".ttf")) {
  // The bold face's own link stays null, so Font::Bold on it returns the face itself.
  regular_->bold_ = bold_.get();
}

Fonts::~Fonts() = default;

const Font* Fonts::Find(std::string_view name) const {
  if (name == kRegular) return regular_.get();
  if (name == kBold) return bold_.get();
  return nullptr;
}

}  // namespace engine::ui
