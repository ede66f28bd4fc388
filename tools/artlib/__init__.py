"""Tiny drawing kit for the game's generated art (standard library only)."""

SPRITES = {}


def sprite(name):
    """Registers a function returning a Canvas as the sprite `name`."""

    def register(fn):
        SPRITES[name] = fn
        return fn

    return register
