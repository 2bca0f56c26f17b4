"""The asset pipeline: art, sheets, layouts, sounds and fonts for the game."""
