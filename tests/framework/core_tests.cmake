# target_sources(framework_tests PRIVATE ...) for the context and drawing.
