#pragma once
// How much a level's goal asks for and how much of it is left: the numbers the goal
// displays, the live labels and the result pages share.
class LevelProfile;
class SessionAssistant;

namespace goals {

// Counts over a level description (a level that is not running yet).
int JellySlots(const LevelProfile& level);  // cells with jelly_level above 0
int BlockSlots(const LevelProfile& level);  // cells whose block_type is "Block"
int JamASlots(const LevelProfile& level);   // cells whose jam is "Jam A"

// Counts over the board now standing (0 with no game running).
int JellyOnBoard();
int BlocksOnBoard();
int SlotsOnBoard();

// What the goal display shows as left of the goal, counted the way the session's goal
// routine sees it: for a score goal the points still missing to the first star, for a
// duel the rival's cells.
int GoalLeft(const LevelProfile& level, const SessionAssistant& session);

}  // namespace goals
