# target_sources(framework_tests PRIVATE ...) for configuration and resources.
