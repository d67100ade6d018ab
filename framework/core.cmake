# Sources of the context, window, events, timer, controllers, audio, drawing and text.
