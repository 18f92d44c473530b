namespace idlefire_game_anchor {}
