// An empty library until its folder has sources of its own.
