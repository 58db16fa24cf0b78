// The store's answers hold plain elements without attributes on the ones read here, so a
// search for the opening and closing tag reads them; entities are the five predefined ones
// and numeric references.
#include "xmltext.h"

#include <cstdlib>

namespace osskit {

namespace {

// Cuts element text out of XML by plain string search and converts between characters and their
// entities. xmlText takes the first element that xmlElements finds and passes it through unescape,
// which hands numeric references to appendUtf8 for encoding as one to four bytes; a code of
// 0x110000 or more appends nothing. xmlElements returns its slices still escaped, so the same
// functions can search them again for nested elements. No state is kept between calls.
void appendUtf8(std::string *out, unsigned long code)
{
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (code >> 6)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (code >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x110000) {
        out->push_back(static_cast<char>(0xF0 | (code >> 18)));
        out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Decodes in one pass from left to right and never rereads its output, so "&amp;lt;" becomes the
// text "&lt;" and not "<".
std::string unescape(const std::string &text)
{
    static const struct { const char *name; char value; } named[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t end = text[i] == '&' ? text.find(';', i) : std::string::npos;
        if (end == std::string::npos) {
            out.push_back(text[i]);
            continue;
        }
        const std::string entity = text.substr(i + 1, end - i - 1);
        bool known = false;
        if (entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            // For "&#x41;" the entity is "#x41": two characters are skipped and "41" is read in
            // base 16, giving "A". "&#65;" skips one and reads base 10 to the same result.
            appendUtf8(&out, std::strtoul(entity.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
            known = true;
        }
        for (const auto &item : named) {
            if (!known && entity == item.name) {
                out.push_back(item.value);
                known = true;
            }
        }
        // An unknown name keeps its ampersand and i stays put, so the following characters are
        // copied in turn: "a & b;" comes out unchanged.
        if (!known) {
            out.push_back(text[i]);
            continue;
        }
        i = end;
    }
    return out;
}

} // namespace

std::vector<std::string> xmlElements(const std::string &xml, const std::string &tag)
{
    std::vector<std::string> found;
    const std::string open = '<' + tag + '>', close = "</" + tag + '>';
    size_t at = 0;
    while ((at = xml.find(open, at)) != std::string::npos) {
        const size_t begin = at + open.size();
        const size_t end = xml.find(close, begin);
        // An opening tag that is never closed ends the search; the elements found before it are
        // still returned.
        if (end == std::string::npos)
            break;
        found.push_back(xml.substr(begin, end - begin));
        at = end + close.size();
    }
    return found;
}

// When the tag is missing, *text keeps its former value; an empty element gives true and an empty
// string.
bool xmlText(const std::string &xml, const std::string &tag, std::string *text)
{
    const std::vector<std::string> found = xmlElements(xml, tag);
    if (found.empty())
        return false;
    *text = unescape(found.front());
    return true;
}

std::string xmlEscape(const std::string &text)
{
    std::string out;
    // Each input character is looked at once, so the ampersand of an added entity is not escaped
    // again.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

} // namespace osskit
