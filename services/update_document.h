// The remote update document, a JSON text of texts:
//   {"idadmod": {"baner": "...", "banerfull": "..."},
//    "version": {"name": "1.0.7", "title": "...", "content": "...", "linkUpdate": "..."}}
// and the version numbers it is compared by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace services {

struct UpdateDocument {
  std::string baner;       // "idadmod"."baner": a banner identifier, only logged
  std::string banerfull;   // "idadmod"."banerfull": read, not used
  std::int32_t version = 0;  // "version"."name" as a version number
  std::string title;       // "version"."title"
  std::string content;     // "version"."content"
  std::string linkUpdate;  // "version"."linkUpdate": outside input, opened only as a web link
};

// Reads the document. Throws nlohmann::json::exception for a text that is not a JSON object with
// every member above as a text, and what versionNumber throws for a name that is no version.
UpdateDocument readUpdateDocument(std::string_view text);

// The version text without its dots, read as a decimal 32-bit integer ("1.2.3" is 123, "1.10" is
// 110); white space around it and one leading sign are accepted. Throws std::invalid_argument or
// std::out_of_range, naming the text, when it is not one.
std::int32_t versionNumber(std::string_view text);

}  // namespace services
