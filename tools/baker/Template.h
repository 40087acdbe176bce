#pragma once

#include <map>

#include "tools/baker/Source.h"

namespace baker {

/// What all XML sources share: the <def> templates, and the Lua files whose globals expressions may use.
class Library {
public:
    void addScript(const fs::path& file);
    /// Moves the <def> children out of a source's root element.
    void takeTemplates(Element& root);

    /// `root` with its {expressions}, <for>, <if>, <else>, <let> and template calls worked out. Any thread.
    Element expand(const Element& root) const;

private:
    class Expansion;

    /// Of several with the name, the one in the caller's file, else in its folder, else in a folder "lib".
    const Element& templateFor(const Element& call) const;

    std::map<fs::path, std::string> scripts_;
    std::map<std::string, std::vector<Element>> templates_;
};

}  // namespace baker
