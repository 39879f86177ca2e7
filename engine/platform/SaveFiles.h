#pragma once
// Files the game keeps between runs. On the desktop a written file is on the disk; in
// the browser the files live in memory and reach the page's IndexedDB only when asked.

namespace engine::platform {

// Called after the save was written: in the browser it copies the save folder to
// IndexedDB, so a closed tab loses nothing saved.
void SaveFilesWritten();

}  // namespace engine::platform
