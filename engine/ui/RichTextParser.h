#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/TextStyle.h"

namespace engine::ui {

/// Turns UTF-8 into styled characters. With `tags`, understands `<b>`, `<i>`,
/// `<color=#RRGGBB>` / `<color=#RRGGBBAA>`, `<size=N>` (each closed by its `</…>`) and
/// `<br>`; anything else in angle brackets, and a closing tag with nothing open, is shown as
/// text; a tag left open lasts to the end. Invalid UTF-8 gives kInvalidCodepoint. Appends to
/// `out` after clearing it (its capacity is kept).
void ParseText(std::string_view text, bool tags, std::vector<StyledChar>& out);

}  // namespace engine::ui
