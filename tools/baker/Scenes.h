#pragma once

#include "tools/baker/Sheets.h"

namespace baker {

/// The named colours and styles that scenes may use.
struct Theme {
    std::map<std::string, Element> colors;
    std::map<std::string, Element> styles;

    /// A <color> or a <style>.
    void add(const Element& element);
};

/// Checks a <scene>, works the theme into it and writes it to `path` in the package.
void bakeScene(const Bake& bake, const std::string& path, const Element& scene, const Theme& theme,
               const Sheets& sheets);

}  // namespace baker
