#pragma once
#include <string>

// Store pages of the maker's other games and its developer page. Each URL is a setting
// ("store.tinfall_url", "store.pulpreign_url", "store.roadlark_url", "store.developer_url"),
// with an https default.
namespace StoreLinks {
enum class Page { Tinfall, Pulpreign, Roadlark, Developer };
std::string Url(Page page);
// Opens the page once a grown-up has passed the gate; a configured URL that is not https is refused with a
// log line.
void Open(Page page);
}  // namespace StoreLinks
