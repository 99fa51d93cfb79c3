#pragma once

#include "sdk/tooling/KXXmlHandler.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Karvex::Corevane {

// A list of element updates read from JSON, as the command-line tool takes them:
//   [{"op": "create", "rootPath": "/manifest", "elementName": "uses-permission",
//     "attributes": [{"name": "name", "type": "Android", "value": "android.permission.VIBRATE"}],
//     "insertBefore": false},
//    {"op": "update", ..., "newAttributes": [...], "createIfNotFound": true},
//    {"op": "delete", ...}]
class KXXmlUpdates {
public:
    enum class Op { Create, Update, Delete };

    // One update.
    struct Update {
        Op op = Op::Create;
        KXXmlHandler::KXXmlElement element;
        std::vector<KXXmlHandler::KXXmlAttribute> newAttributes;
        bool createIfNotFound = false;
        bool insertBefore = false;
    };

    // The updates in file order.
    std::vector<Update> updates;

    // Reads `json`; on the first bad entry (unknown key, text holding a NUL, type out of range)
    // returns false with `error` naming it and what is wrong.
    bool Parse(const nlohmann::json& json, std::string& error);
    // Runs every update on `doc`. False, with `errors` naming the updates whose root path selects
    // nothing, whose element could not be made, or that matched no element (an update without
    // createIfNotFound, a delete); the others still run.
    bool Apply(pugi::xml_document& doc, std::vector<std::string>& errors) const;
};

} // namespace Karvex::Corevane
