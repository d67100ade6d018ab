# Sources of configuration, conf.toml, resource locations and the window icon.
