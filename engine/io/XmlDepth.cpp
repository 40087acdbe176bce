/*
 * Finds the deepest nesting of tags in one scan without recursion: what starts at each '<' is
 * skipped as a comment, CDATA, declaration or instruction, or else is a tag that may raise or
 * lower the depth.
 */
#include "engine/io/XmlDepth.h"

#include <algorithm>

namespace engine {

int xmlDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    for (std::size_t at = text.find('<'); at < text.size(); at = text.find('<', at)) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!") || rest.starts_with("<?")) {
            at = text.find(rest.starts_with("<!--")        ? "-->"
                           : rest.starts_with("<![CDATA[") ? "]]>"
                           : rest[1] == '?'                ? "?>"
                                                           : ">",
                           at);
            continue;
        }
        // Quoted values may hold anything, also what looks like the end of a tag.
        for (at = text.find_first_of("\"'>", at); at < text.size() && text[at] != '>';) {
            // Jumps to the matching quote, so in b="x>y" the '>' inside does not end the tag.
            at = text.find(text[at], at + 1);
            at = at < text.size() ? text.find_first_of("\"'>", at + 1) : at;
        }
        if (rest.starts_with("</")) {
            // Stray closing tags stop at 0, so they cannot offset elements opened later.
            depth = std::max(depth - 1, 0);
        } else if (at >= text.size() || text[at - 1] != '/') {
            deepest = std::max(deepest, ++depth);
        }
    }
    return deepest;
}

}  // namespace engine
