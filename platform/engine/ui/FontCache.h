#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine::ui {

class Font;

// The fonts the UI has opened, by file path, so every text in one font shares one glyph
// atlas. A file that cannot be opened is logged once and remembered as missing, never retried
// every frame. Main thread only.
class FontCache {
  public:
    static constexpr std::string_view kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr std::string_view kSansBoldPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The font at `path`, or nullptr when it is missing.
    static std::shared_ptr<Font> Get(std::string_view path);
    // Forgets every font (texts keep the ones they hold until they change font).
    static void Clear();

  private:
    static std::map<std::string, std::shared_ptr<Font>, std::less<>>& Fonts();
};

}  // namespace engine::ui
