#pragma once
// Connects the level pages to the running game: what they show comes from the
// session, the level description and the profile; their buttons reach the session.
// Hooks that something else has already set are left as they are.

class LevelProfile;
class SessionAssistant;

namespace content {

// What the goal display shows as left of the level's goal.
int GoalLeft(const LevelProfile& level, const SessionAssistant& session);

void LinkPagesToGame();

}  // namespace content
