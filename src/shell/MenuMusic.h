#pragma once

// The menu's tune, music_menu.
void registerMenuMusic();
