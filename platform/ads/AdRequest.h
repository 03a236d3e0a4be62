#pragma once

namespace ads {

// What a load asks of the network beyond the ad unit. The game sends an empty request: no
// targeting, so the network serves every player the same videos.
struct AdRequest {};

}  // namespace ads
