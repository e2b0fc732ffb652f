/*
 * Keeps opened fonts in one map shared by the whole process, filled by Get on first request.
 */
#include "platform/engine/ui/FontCache.h"

#include "platform/engine/ui/Font.h"

namespace engine::ui {

// std::less<> lets Get search with a string_view, without building a string on a hit.
std::map<std::string, std::shared_ptr<Font>, std::less<>>& FontCache::Fonts() {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    return fonts;
}

std::shared_ptr<Font> FontCache::Get(std::string_view path) {
    auto& fonts = Fonts();
    if (const auto found = fonts.find(path); found != fonts.end()) {
        return found->second;
    }
    std::string key(path);
    std::shared_ptr<Font> font = Font::Load(key);
    // A null font is stored too, which is what stops a second attempt to load it.
    fonts.emplace(std::move(key), font);
    return font;
}

void FontCache::Clear() {
    Fonts().clear();
}

}  // namespace engine::ui
