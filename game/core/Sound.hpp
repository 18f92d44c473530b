#pragma once
// Music and sound effects. The one component that outlives scene loads: the title scene makes a
// Sound every time it is loaded, the first one stays for the whole run and a later one removes
// itself at once.
//
// Effects obey "efs_on", fall silent while "lowpower" is up and are throttled per family, so a
// burst of calls plays once (a dropped call is not queued). Music has no guards: it is switched
// off by pitch 0, which freezes the source where it stands.
#include <string>

#include "engine/audio.hpp"
#include "engine/component.hpp"

namespace game {

class Sound : public engine::Component, public engine::Single<Sound> {
public:
    Sound();

    // The audio sources, reached by these names through the engine's audio service.
    engine::AudioSource* audioSource_gun;          // gun shots
    engine::AudioSource* audioSource;              // success and refusal button sounds
    engine::AudioSource* audioSource_bt;           // button clicks
    engine::AudioSource* audioSource_explosion;    // tank explosion and boss alert
    engine::AudioSource* audioSource_death;        // monster deaths
    engine::AudioSource* audioSource_start_title;  // the title jingle
    engine::AudioSource* audioSource_title;        // title music
    engine::AudioSource* audioSource_ingameBG;     // in-game music

    // The clips; a scene may put others in.
    std::string audioClipSniperShot = "sniper_shot";
    std::string audioClipeRifleShot = "rifle_shot";
    std::string audioClipeShotgunShot = "shotgun_shot";
    std::string audioClipeRifleShot2 = "rifle_shot2";
    std::string audioClipeFamus = "famus";
    std::string audioClipeMashine = "mashine";
    std::string audioClipeButton1 = "button1";
    std::string audioClipeButtonArt1 = "button_art1";
    std::string audioClipeButtonClick = "button_click";
    std::string audioClipeTankExplo = "tank_explo";
    std::string audioClipeDeath1 = "death1";
    std::string audioClipeDeath2 = "death2";
    std::string audioClipeDeath3 = "death3";
    std::string audioClipeDeath4 = "death4";
    std::string audioClibossAlert = "boss_alert";
    std::string audioClipeBgm_start_title = "bgm_start_title";

    // Throttles: false while the family waits for its re-arm.
    bool isGunSound = true;   // the player's gun shots
    bool isGunSound2 = true;  // the duel opponent's rifle
    bool isBt1Sound = true;   // buttons, explosions and deaths together

    // Makes a Sound object under `parent` and returns the Sound that plays: a second one removes
    // itself. The first one puts the music clips of the scene on their sources.
    static Sound& create(engine::GameObject& parent);

    void awake() override;
    void start() override;

    // Effects: each plays once over its source, when "lowpower" is 0, "efs_on" is 1 and its
    // family's throttle is up.
    void PlayGunRifleShotSound();
    void PlayGunRifleShotSound_enemy();
    void PlayGunSniperShotSound();
    void PlayGunRifle2ShotSound();
    void PlayGunShotgunSound();
    void PlayGunFamus();
    void PlayGunMashine();
    void PlayButtonClick();
    void PlayButtonArt2();
    void PlayButton1();
    void PlayTankExplosion();
    void PlayMonsterDeath();
    // Not throttled.
    void PlayBossAlert();

    // Music.
    void playBgmTitle();
    void stopBgmTitle();
    void playBgmGame();
    void stopBgmGame();
    void BGSoundSpeedOn();
    void BGSoundSpeedOff();
    // Mutes the gun and button sources (not explosion, death or music).
    void SoundAllMute();
    void SoundAllOn();

private:
    static bool effects_allowed();
    // Plays when allowed and the flag is up, then holds the flag down for `rearm` seconds.
    void play_throttled(engine::AudioSource* src, const std::string& clip, bool Sound::*flag, double rearm);
};

// The three button sounds of the whole game (a press, a refusal, a success), skipped while no
// Sound is in the scene.
void click_sound();
void refusal_sound();
void success_sound();

}  // namespace game
