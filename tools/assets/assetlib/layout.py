"""Level and asset files from the layout sources."""
FRAMES = {}
