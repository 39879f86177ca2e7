#pragma once
// The picture of a promoted app's icon, decoded from bytes a web server sent: only PNG
// and baseline or progressive JPEG, and only when the size its header declares is at
// most `maxPixels` a side, read before anything is decoded. Everything else is refused
// with a reason a log line can name.
#include <cairo.h>

#include <memory>
#include <string>

using IconPicture = std::shared_ptr<cairo_surface_t>;

IconPicture DecodeIcon(const std::string& bytes, int maxPixels, std::string* error);
