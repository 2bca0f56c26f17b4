"""Sounds."""
def build(src, out, log=print):
    pass
