#include "shell/json_read.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Reader {
    const std::string& text;
    size_t pos;
    std::string error;
};

constexpr int maxDepth = 32;

void skipSpace(Reader* r)
{
    while (r->pos < r->text.size() && std::strchr(" \t\r\n", r->text[r->pos]) &&
           r->text[r->pos] != '\0') {
        r->pos++;
    }
}

int failAt(Reader* r, const char* what)
{
    if (r->error.empty()) {
        r->error = std::string(what) + " at byte " + std::to_string(r->pos);
    }
    return -1;
}

int readString(Reader* r, std::string* out)
{
    r->pos++;  // the opening quote
    out->clear();
    while (r->pos < r->text.size()) {
        const char c = r->text[r->pos++];
        if (c == '"') {
            return 0;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            return failAt(r, "control character in a string");
        }
        if (c != '\\') {
            out->push_back(c);
            continue;
        }
        if (r->pos >= r->text.size()) {
            break;
        }
        const char e = r->text[r->pos++];
        const char* from = "\"\\/bfnrt";
        const char* to = "\"\\/\b\f\n\r\t";
        if (const char* p = std::strchr(from, e); p && e) {
            out->push_back(to[p - from]);
        } else if (e == 'u' && r->pos + 4 <= r->text.size()) {
            const std::string hex = r->text.substr(r->pos, 4);
            char* end = nullptr;
            const long code = std::strtol(hex.c_str(), &end, 16);
            if (*end != '\0' || code >= 0x80) {
                return failAt(r, "\\u escape beyond ASCII");
            }
            out->push_back(static_cast<char>(code));
            r->pos += 4;
        } else {
            return failAt(r, "bad escape");
        }
    }
    return failAt(r, "unterminated string");
}

int readValue(Reader* r, JsonValue* out, int depth)
{
    if (depth > maxDepth) {
        return failAt(r, "nested too deep");
    }
    skipSpace(r);
    if (r->pos >= r->text.size()) {
        return failAt(r, "value expected");
    }
    const char c = r->text[r->pos];
    if (c == '"') {
        out->kind = JsonValue::jsonString;
        return readString(r, &out->text);
    }
    if (c == '[' || c == '{') {
        const bool object = c == '{';
        out->kind = object ? JsonValue::jsonObject : JsonValue::jsonArray;
        r->pos++;
        skipSpace(r);
        if (r->pos < r->text.size() && r->text[r->pos] == (object ? '}' : ']')) {
            r->pos++;
            return 0;
        }
        for (;;) {
            skipSpace(r);
            JsonValue item;
            if (object) {
                if (r->pos >= r->text.size() || r->text[r->pos] != '"') {
                    return failAt(r, "member name expected");
                }
                std::string name;
                if (readString(r, &name) != 0) {
                    return -1;
                }
                skipSpace(r);
                if (r->pos >= r->text.size() || r->text[r->pos] != ':') {
                    return failAt(r, "':' expected");
                }
                r->pos++;
                if (readValue(r, &item, depth + 1) != 0) {
                    return -1;
                }
                out->members.emplace_back(name, std::move(item));
            } else {
                if (readValue(r, &item, depth + 1) != 0) {
                    return -1;
                }
                out->items.push_back(std::move(item));
            }
            skipSpace(r);
            if (r->pos < r->text.size() && r->text[r->pos] == ',') {
                r->pos++;
                continue;
            }
            if (r->pos < r->text.size() && r->text[r->pos] == (object ? '}' : ']')) {
                r->pos++;
                return 0;
            }
            return failAt(r, object ? "',' or '}' expected" : "',' or ']' expected");
        }
    }
    static const struct {
        const char* word;
        JsonValue::Kind kind;
        double number;
    } words[] = {{"true", JsonValue::jsonBool, 1.0},
                 {"false", JsonValue::jsonBool, 0.0},
                 {"null", JsonValue::jsonNull, 0.0}};
    for (const auto& w : words) {
        if (r->text.compare(r->pos, std::strlen(w.word), w.word) == 0) {
            out->kind = w.kind;
            out->number = w.number;
            r->pos += std::strlen(w.word);
            return 0;
        }
    }
    const char* start = r->text.c_str() + r->pos;
    char* end = nullptr;
    out->number = std::strtod(start, &end);
    if (end == start || (c != '-' && (c < '0' || c > '9'))) {
        return failAt(r, "value expected");
    }
    out->kind = JsonValue::jsonNumber;
    r->pos += static_cast<size_t>(end - start);
    return 0;
}

}  // namespace

int parseJson(const std::string& text, JsonValue* out, std::string* error)
{
    Reader r{text, 0, std::string()};
    *out = JsonValue();
    if (readValue(&r, out, 0) == 0) {
        skipSpace(&r);
        if (r.pos == text.size()) {
            return 0;
        }
        failAt(&r, "text after the end");
    }
    *error = r.error;
    return -1;
}

const JsonValue* jsonMember(const JsonValue& object, const char* name)
{
    for (const auto& m : object.members) {
        if (m.first == name) {
            return &m.second;
        }
    }
    return nullptr;
}
