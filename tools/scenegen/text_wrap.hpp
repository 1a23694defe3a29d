#pragma once
#include <string>

namespace scenegen {

// Breaks a text into lines that fit `width` units at `fontSize`, keeping its own line breaks.
// Latin letters count as 0.6 em (bold Sans) and break at spaces; Japanese, Korean and Chinese
// characters count as a full em and may break between any two. Text elements then show the
// same lines on every backend, whether or not it wraps by itself.
std::string wrapText(const std::string& text, double width, int fontSize);

}  // namespace scenegen
