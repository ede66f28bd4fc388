"""Sprite recipes; importing a module registers its sprites."""
