// ViewerHttp.h -- pieces every route of the web viewer's server uses:
// JSON answers, checked integer and text parameters, and files sent from
// below a folder, never from outside it.
#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace httplib {
struct Request;
struct Response;
class Server;
}
class CViewerApi;
class CViewerStore;

void SendJson(httplib::Response& res, const nlohmann::json& j, int nStatus);
// 400 with {"error": message}.
void BadRequest(httplib::Response& res, const std::string& message);
// s as a whole decimal number in [nMin, nMax].
bool ToInt(const std::string& s, long long nMin, long long nMax, long long& n);
// Integer parameter `name`; false (and a 400 answer) when it is missing or bad.
bool Param(const httplib::Request& req, httplib::Response& res, const char* name, long long nMin,
           long long nMax, long long& n);
// Text parameter `name`: present, not empty, UTF-8, at most nMax bytes;
// false (and a 400 answer) otherwise.
bool TextParam(const httplib::Request& req, httplib::Response& res, const char* name, size_t nMax,
               std::string& value);

// Content type of a file served: pictures, sounds and movies by their
// extension; script as plain text; anything else as bytes.
const char* FileType(const std::filesystem::path& path);
// True for the pictures, sounds and movies FileType knows.
bool IsMediaFile(const std::filesystem::path& path);
// The file below root that rel names, or empty: rel may not be absolute,
// hold a ".." part or a NUL, and where it leads after links are followed
// must lie below root.
std::filesystem::path FileBelow(const std::filesystem::path& root, const std::string& rel);
// Sends file (404 when it is empty or cannot be read; also when bMediaOnly
// and it is no picture, sound or movie).
void SendFile(httplib::Response& res, const std::filesystem::path& file, bool bMediaOnly);

// GET /dictfiles/N/PATH: a picture, sound or movie below dictionary N's folder.
void AddDictionaryFileRoute(httplib::Server& s, CViewerApi* pApi);
// The history and favourites routes (ViewerStoreRoutes.cpp).
void AddStoreRoutes(httplib::Server& s, CViewerApi* pApi, CViewerStore* pStore);
