"""Tiny synthesizer for the game's generated sounds (standard library only)."""
