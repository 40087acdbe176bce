/*
 * Reads source files and turns XML into Element trees that own their text and remember where they
 * stood. readXml loads a file, notes its line ends, lets the parser work inside the loaded text
 * and then copies the result out, so the text can be dropped. The Element accessors check values
 * when they are asked for and throw a Mistake with the element's place. The free functions at the
 * end split, parse and escape text for these accessors and for the code that writes output.
 */
#include "tools/baker/Source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <mutex>
#include <set>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidxml/rapidxml.hpp>

namespace baker {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

/// Turns offsets into line numbers. Made before parsing, which overwrites parts of the text.
class Lines {
public:
    explicit Lines(std::string_view text) {
        for (std::size_t at = text.find('\n'); at != text.npos; at = text.find('\n', at + 1)) {
            ends_.push_back(at);
        }
    }
    int at(std::size_t offset) const {
        return 1 + static_cast<int>(std::lower_bound(ends_.begin(), ends_.end(), offset) - ends_.begin());
    }

private:
    std::vector<std::size_t> ends_;
};

// Copies a node and everything below it. `start` must be the beginning of the text that was
// parsed, because places are found by subtracting it from the parser's pointers into that text.
Element convert(const rapidxml::xml_node<>& node, const char* start, const Lines& lines, const char* file) {
    Element element;
    // A piece of text becomes a child with content but no tag; this is what text() gathers.
    if (node.type() != rapidxml::node_element) {
        element.content.assign(node.value(), node.value_size());
        element.where = {file, lines.at(node.value() - start)};
        return element;
    }
    element.tag.assign(node.name(), node.name_size());
    element.where = {file, lines.at(node.name() - start)};
    for (auto* attribute = node.first_attribute(); attribute; attribute = attribute->next_attribute()) {
        // The parser accepts a repeated attribute, and find() would silently use the first one.
        if (element.find(attribute->name())) {
            throw Mistake(element.where, "<{}> has \"{}\" twice", element.tag, attribute->name());
        }
        element.attributes.emplace_back(attribute->name(), attribute->value());
    }
    for (auto* child = node.first_node(); child; child = child->next_sibling()) {
        element.children.push_back(convert(*child, start, lines, file));
    }
    return element;
}

}  // namespace

// Where holds a bare pointer to the file's name. The set keeps one copy of each name until the
// program ends, and its entries do not move when others are added, so the pointer stays valid. The
// lock allows calls from several threads.
Where Where::at(const fs::path& file, int line) {
    static std::mutex mutex;
    static std::set<std::string> names;
    const std::lock_guard lock(mutex);
    return {names.insert(file.string()).first->c_str(), line};
}

// Joins the text directly inside this element. Text within nested elements is left out:
// "a<b>x</b>c" gives "ac".
std::string Element::text() const {
    std::string joined;
    for (const Element& child : children) {
        joined += child.content;
    }
    return joined;
}

// The pointer leads into `attributes`, so a later set() may leave it dangling.
const std::string* Element::find(std::string_view name) const {
    for (const auto& [key, value] : attributes) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

// Drops the old value and appends the new one, so the attribute moves to the end. `name` must not
// be a view of the attribute's own stored name, which is erased before `name` is used again.
void Element::set(std::string_view name, std::string value) {
    std::erase_if(attributes, [&](const auto& attribute) { return attribute.first == name; });
    attributes.emplace_back(name, std::move(value));
}

// An attribute that is present but empty counts as given.
const std::string& Element::required(std::string_view name) const {
    if (const std::string* value = find(name)) {
        return *value;
    }
    throw Mistake(where, "<{}> needs \"{}\"", tag, name);
}

std::string Element::string(std::string_view name, std::string_view fallback) const {
    const std::string* value = find(name);
    return value ? *value : std::string(fallback);
}

double Element::number(std::string_view name, std::optional<double> fallback) const {
    // The fallback covers a missing attribute; a malformed one still throws.
    if (fallback && !find(name)) {
        return *fallback;
    }
    // Must come before numbers(), which returns an empty list for a missing attribute, so that [0]
    // would read past its end.
    required(name);
    return numbers(name, 1)[0];
}

// Accepts exactly "true" and "false"; "True" or "1" throws instead of falling back.
bool Element::flag(std::string_view name, bool fallback) const {
    const std::string* value = find(name);
    if (value && *value != "true" && *value != "false") {
        throw Mistake(where, "{}=\"{}\" is neither true nor false", name, *value);
    }
    return value ? *value == "true" : fallback;
}

// A missing attribute gives an empty list, even if a count was asked for; callers that need it
// must call required() first. A count of 0 accepts any number of values.
std::vector<double> Element::numbers(std::string_view name, std::size_t count) const {
    std::vector<double> result;
    const std::string* value = find(name);
    if (!value) {
        return result;
    }
    for (const std::string& word : words(*value)) {
        const std::optional<double> number = toNumber(word);
        if (!number) {
            throw Mistake(where, "\"{}\" in {}=\"{}\" is not a number", word, name, *value);
        }
        result.push_back(*number);
    }
    if (count != 0 && result.size() != count) {
        throw Mistake(where, "{}=\"{}\" must be {} number(s)", name, *value, count);
    }
    return result;
}

Pair Element::pair(std::string_view name, std::optional<Pair> fallback) const {
    if (fallback && !find(name)) {
        return *fallback;
    }
    required(name);
    const std::vector<double> both = numbers(name, 2);
    return {both[0], both[1]};
}

// Catches misspelt attributes, which would otherwise be ignored and leave a default in force.
// `names` is separated by blanks and is also shown in the message.
void Element::allowOnly(std::string_view names) const {
    const std::vector<std::string> allowed = words(names);
    for (const auto& [name, value] : attributes) {
        if (std::ranges::find(allowed, name) == allowed.end()) {
            throw Mistake(where, "<{}> has no attribute \"{}\" (it has: {})", tag, name, names);
        }
    }
}

std::string readFile(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    std::string bytes(error ? 0 : size, '\0');
    // Binary mode keeps line ends as they are, so that the bytes read match the size asked for. A
    // file that yields fewer bytes than that counts as unreadable; an empty file gives an empty
    // string.
    if (error || !std::ifstream(file, std::ios::binary).read(bytes.data(), std::ssize(bytes))) {
        throw Mistake(Where::at(file), "cannot be read");
    }
    return bytes;
}

// A folder that does not exist gives an empty list. The extension includes its dot, as in ".xml",
// and an empty one matches every regular file.
std::vector<fs::path> filesBelow(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
                files.push_back(entry.path());
            }
        }
    }
    // The file system lists entries in no fixed order; sorting makes the order repeatable.
    std::ranges::sort(files);
    return files;
}

Element readXml(const fs::path& file) {
    std::string text = readFile(file);
    const Lines lines(text);
    rapidxml::xml_document<> document;
    try {
        // The parser writes into `text` and its nodes point there, so `text` must outlive
        // `document`. Without the first flag a closing tag with the wrong name would pass; the
        // second keeps text in separate nodes, which is where convert() looks for it.
        document.parse<rapidxml::parse_validate_closing_tags | rapidxml::parse_no_element_values>(text.data());
    } catch (const rapidxml::parse_error& error) {
        throw Mistake(Where::at(file, lines.at(error.where<char>() - text.data())), "{}", error.what());
    }
    // The parser itself accepts an empty document or several outermost elements.
    if (!document.first_node() || document.first_node()->next_sibling()) {
        throw Mistake(Where::at(file), "there must be exactly one outermost element");
    }
    return convert(*document.first_node(), text.data(), lines, Where::at(file).file);
}

// Parses just to find errors and returns the text unchanged. The events go to a handler that
// ignores them.
std::string readJsonText(const fs::path& file) {
    std::string text = readFile(file);
    rapidjson::StringStream stream(text.c_str());
    rapidjson::BaseReaderHandler<> ignore;
    const rapidjson::ParseResult result =
        rapidjson::Reader().Parse<rapidjson::kParseValidateEncodingFlag>(stream, ignore);
    if (result.IsError()) {
        // This parser leaves the text alone, so the lines can be counted after a failure, unlike
        // in readXml.
        throw Mistake(Where::at(file, Lines(text).at(result.Offset())), "{}", GetParseError_En(result.Code()));
    }
    return text;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> result;
    for (std::size_t start = text.find_first_not_of(kBlanks); start != text.npos;) {
        const std::size_t end = text.find_first_of(kBlanks, start);
        // For the last word `end` is npos, and substr stops at the end of the text.
        result.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(kBlanks, end);
    }
    return result;
}

// Keeps empty pieces: "a::b" gives "a", "" and "b". Even an empty text gives one empty piece, so
// the first piece can be used without a check.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // The <= lets a separator at the very end yield a last, empty piece.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The result is a view into `text` and lives no longer than it does.
std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(kBlanks);
    return start == text.npos ? std::string_view() : text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

// The whole text must be a number: "1e3" gives 1000, while "", "12px", "+5" and " 5" give nothing.
// from_chars also reads "inf" and "nan", hence the check for finite values. The decimal mark is a
// point in every locale.
std::optional<double> toNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Rounds to four decimals to keep the output short: 2/3 becomes 0.6667.
std::string numberText(double value) {
    // Adding 0 turns -0 into 0.
    return fmt::format("{}", std::round(value * 1e4) / 1e4 + 0.0);
}

// Fits text and attributes in double quotes. A single quote is left as it is, so the result must
// not go into a single-quoted attribute.
std::string escapedXml(std::string_view text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
            case '&': result += "&amp;"; break;
            case '<': result += "&lt;"; break;
            case '"': result += "&quot;"; break;
            default: result += c;
        }
    }
    return result;
}

std::string jsonString(std::string_view text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            result += {'\\', c};
        } else if (c < ' ') {
            result += fmt::format("\\u{:04x}", static_cast<int>(c));
        } else {
            result += c;
        }
    }
    return result + '"';
}

}  // namespace baker
