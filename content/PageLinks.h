#pragma once
// Connects the level pages to the running game: what they show comes from the
// session, the level description and the profile; their buttons reach the session.
// Hooks that something else has already set are left as they are.

namespace content {

void LinkPagesToGame();

}  // namespace content
