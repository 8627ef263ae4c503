#pragma once

#include <filesystem>

namespace pictures {

// Reads every written picture back from the repository and lays them out,
// magnified and labelled, in docs/pictures.png.
void write_contact_sheet(const std::filesystem::path& root);

// The same for the 2x and 3x renditions, beside their 1x pictures at the same
// shown size, in docs/pictures_renditions.png.
void write_renditions_sheet(const std::filesystem::path& root);

} // namespace pictures
