/*
 * Turns the text of an input script into a list of timed events. The text is cut at commas into
 * entries, an entry at its first '=' into a frame number and an event, and the event at its colons
 * into a name and its fields. Pointer names are tried first, then "down" and "up", and whatever is
 * left is read as a key to press. Events gather in a local list that reaches the caller only once
 * the last entry has parsed.
 */
#include "platform/dxut/dxut_input_script.h"

#include "platform/dxut/dxut_number_text.h"
#include "platform/win32/virtual_keys.h"

#include <cctype>
#include <climits>
#include <sstream>

namespace {

// Mouse positions are later packed into the 16-bit halves of an LPARAM, so a coordinate has to fit
// a signed 16-bit value.
constexpr long kMaxCoordinate = 32767;

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    // getline gives no last empty part after a closing separator, so it is added here: "3=F1,"
    // splits into "3=F1" and "", and the empty entry is then refused for want of an '='. An empty
    // text gives no parts at all.
    if (!text.empty() && text.back() == separator)
        parts.push_back("");
    return parts;
}

std::string Upper(std::string text)
{
    // toupper is undefined for a negative char, which a byte above 127 can be, hence the step
    // through unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool ParseKey(const std::string& text, DXUTScriptedEvent* pEvent)
{
    std::string name = Upper(text);
    // One prefix is taken off, no more: "alt+f4" sets bAlt and leaves "F4", while "ALT+ALT+A"
    // leaves "ALT+A", which matches no key name.
    if (name.rfind("ALT+", 0) == 0)
    {
        pEvent->bAlt = true;
        name = name.substr(4);
    }
    pEvent->nVirtualKey = DXUTVirtualKeyFromName(name);
    return pEvent->nVirtualKey != 0;
}

struct PointerEventName
{
    const char* pName;
    DXUTScriptedEventKind kind;
    size_t nNumbers;  // after the name: X, Y and for the wheel the notches
};

const PointerEventName kPointerEvents[] = {
    {"click", DXUTScriptedEventKind::Click, 2},     {"rclick", DXUTScriptedEventKind::RightClick, 2},
    {"ldown", DXUTScriptedEventKind::LeftDown, 2},  {"lup", DXUTScriptedEventKind::LeftUp, 2},
    {"rdown", DXUTScriptedEventKind::RightDown, 2}, {"rup", DXUTScriptedEventKind::RightUp, 2},
    {"move", DXUTScriptedEventKind::Move, 2},       {"wheel", DXUTScriptedEventKind::Wheel, 3},
    {"resize", DXUTScriptedEventKind::Resize, 2},
};

bool ParsePointerEvent(const PointerEventName& name, const std::vector<std::string>& fields, DXUTScriptedEvent* pEvent)
{
    // The name counts as a field too: "click:10:20" has three for its two numbers, and
    // "wheel:10:20" is refused because the notches are missing.
    if (fields.size() != name.nNumbers + 1)
        return false;
    pEvent->kind = name.kind;
    const bool bResize = name.kind == DXUTScriptedEventKind::Resize;
    // A size needs at least one pixel a side, while a pointer may lie left of or above the client
    // area.
    const long nMin = bResize ? 1 : -kMaxCoordinate;
    if (!ParseIntInRange(fields[1], nMin, kMaxCoordinate, &pEvent->nX) ||
        !ParseIntInRange(fields[2], nMin, kMaxCoordinate, &pEvent->nY))
        return false;
    return name.nNumbers < 3 || ParseIntInRange(fields[3], -1000, 1000, &pEvent->nWheelNotches);
}

bool ParseEvent(const std::string& text, DXUTScriptedEvent* pEvent)
{
    const std::vector<std::string> fields = Split(text, ':');
    // "3=" leaves an empty event text and so no fields; fields[0] must not be read before this
    // check.
    if (fields.empty())
        return false;
    for (const PointerEventName& name : kPointerEvents)
    {
        if (fields[0] == name.pName)
            return ParsePointerEvent(name, fields, pEvent);
    }
    // Without a key after it, "down" or "up" has a single field and falls through to the key
    // names, so plain "3=down" presses the DOWN arrow.
    if (fields.size() == 2 && (fields[0] == "down" || fields[0] == "up"))
    {
        pEvent->kind = fields[0] == "down" ? DXUTScriptedEventKind::KeyDown : DXUTScriptedEventKind::KeyUp;
        return ParseKey(fields[1], pEvent);
    }
    pEvent->kind = DXUTScriptedEventKind::KeyPress;
    return fields.size() == 1 && ParseKey(fields[0], pEvent);
}

bool ParseEntry(const std::string& entry, DXUTScriptedEvent* pEvent)
{
    const size_t nEquals = entry.find('=');
    if (nEquals == std::string::npos)
        return false;
    int nFrame = 0;
    if (!ParseIntInRange(entry.substr(0, nEquals), 1, INT_MAX, &nFrame))
        return false;
    pEvent->nFrame = static_cast<UINT>(nFrame);
    return ParseEvent(entry.substr(nEquals + 1), pEvent);
}

struct KeyName
{
    const char* pName;
    UINT nVirtualKey;
};

const KeyName kKeyNames[] = {
    {"F1", VK_F1},         {"F2", VK_F2},     {"F3", VK_F3},       {"F4", VK_F4},       {"F5", VK_F5},
    {"F6", VK_F6},         {"F7", VK_F7},     {"F8", VK_F8},       {"F9", VK_F9},       {"F10", VK_F10},
    {"F11", VK_F11},       {"F12", VK_F12},   {"ESC", VK_ESCAPE},  {"PAUSE", VK_PAUSE}, {"SPACE", VK_SPACE},
    {"RETURN", VK_RETURN}, {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"UP", VK_UP},       {"DOWN", VK_DOWN},
    {"PRIOR", VK_PRIOR},   {"NEXT", VK_NEXT}, {"HOME", VK_HOME},   {"END", VK_END},     {"PERIOD", VK_OEM_PERIOD},
    {"SHIFT", VK_SHIFT},
};

}  // namespace

UINT DXUTVirtualKeyFromName(const std::string& name)
{
    const std::string upper = Upper(name);
    // The virtual-key codes of letters and digits equal their upper-case ASCII codes, so "a" gives
    // 0x41 without a table entry.
    if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0])))
        return static_cast<UINT>(upper[0]);
    for (const KeyName& key : kKeyNames)
    {
        if (upper == key.pName)
            return key.nVirtualKey;
    }
    return 0;
}

bool DXUTParseInputScript(const std::string& script, std::vector<DXUTScriptedEvent>* pEvents, std::string* pError)
{
    std::vector<DXUTScriptedEvent> events;
    for (const std::string& entry : Split(script, ','))
    {
        DXUTScriptedEvent event;
        if (!ParseEntry(entry, &event))
        {
            *pError = "bad -input entry \"" + entry + "\" (expected FRAME=EVENT, e.g. 3=F1, 5=click:10:20)";
            return false;
        }
        events.push_back(event);
    }
    // Appending lets a second -input option add to the events of the first. Nothing is sorted by
    // frame here.
    pEvents->insert(pEvents->end(), events.begin(), events.end());
    return true;
}
