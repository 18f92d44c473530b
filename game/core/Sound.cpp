/*
 * Plays music and effects on audio sources looked up by name when a Sound is constructed.
 * Throttled effects funnel through play_throttled, which drops the call when effects are off or
 * the family's flag is down; otherwise it plays the clip, lowers the flag and schedules its
 * return. The boss alert checks only the settings, and the music calls go straight to their
 * sources. awake settles which Sound is the playing one, so create hands back the instance rather
 * than the component it has just added. The free functions at the end do nothing without an
 * instance.
 */
#include "game/core/Sound.hpp"

#include "engine/engine.hpp"
#include "engine/services.hpp"
#include "game/core/store.hpp"

namespace game {

namespace {

// The Sound keeps plain pointers and frees none of them, so the audio service has to keep each
// source at the same address for as long as a Sound uses it.
engine::AudioSource* source(const char* name) { return &engine::app().audio().source(name); }

}  // namespace

Sound::Sound()
    : audioSource_gun(source("audioSource_gun")),
      audioSource(source("audioSource")),
      audioSource_bt(source("audioSource_bt")),
      audioSource_explosion(source("audioSource_explosion")),
      audioSource_death(source("audioSource_death")),
      audioSource_start_title(source("audioSource_start_title")),
      audioSource_title(source("audioSource_title")),
      audioSource_ingameBG(source("audioSource_ingameBG")) {}

Sound& Sound::create(engine::GameObject& parent) {
    // A later title load finds the sources already set up by the Sound that plays on.
    if (!Sound::Instance()) {
        auto& audio = engine::app().audio();
        audio.source("audioSource_title").set_clip("bgm_title");
        audio.source("audioSource_title").set_loop(true);
        audio.source("audioSource_ingameBG").set_clip("bgm_ingame");
        audio.source("audioSource_ingameBG").set_loop(true);
    }
    // If an earlier Sound plays on, the component added here takes itself out in awake, so a
    // reference to it must not be returned.
    parent.add_child("Sound").add_component<Sound>();
    return *Sound::Instance();
}

void Sound::awake() {
    if (!is_instance()) {
        // The title scene brings a Sound every time it loads; the first one plays on and this one
        // goes. Hidden now, freed when the current event ends (not under our own feet here).
        object().set_active(false);
        engine::app().queue_destroy(&object());
        return;
    }
    // Reached by the playing instance alone: its object is kept when the scene changes, and so are
    // its flags and pending re-arms.
    engine::app().scenes.keep(object());
}

void Sound::start() {
    // A duplicate may still exist until its queued destruction, and it must not touch the shared
    // sources.
    if (!is_instance()) return;
    audioSource_bt->set_volume(0.75f);
}

bool Sound::effects_allowed() { return !store::low_power() && store::get(keys::efs_on) == 1; }

// The flag is passed as a member pointer, so one body serves the three families. For example, a
// rifle shot at 0 s with a rearm of 0.15 silences a sniper shot at 0.1 s, because both use
// isGunSound; the opponent's rifle has isGunSound2 and is still heard.
void Sound::play_throttled(engine::AudioSource* src, const std::string& clip, bool Sound::*flag,
                           double rearm) {
    if (!effects_allowed() || !(this->*flag)) return;
    src->play_one_shot(clip);
    this->*flag = false;
    // A flag goes down only when it was up, so at most one re-arm is pending per family.
    const char* name = flag == &Sound::isGunSound    ? "rearm_isGunSound"
                       : flag == &Sound::isGunSound2 ? "rearm_isGunSound2"
                                                     : "rearm_isBt1Sound";
    // The names differ per flag, which keeps the families' timers apart. A new flag needs its own
    // name here, or it would fall into the isBt1Sound case.
    invoke(name, rearm, [this, flag] { this->*flag = true; });
}

void Sound::PlayGunRifleShotSound() {
    play_throttled(audioSource_gun, audioClipeRifleShot, &Sound::isGunSound, 0.15);
}
void Sound::PlayGunRifleShotSound_enemy() {
    play_throttled(audioSource_gun, audioClipeRifleShot, &Sound::isGunSound2, 0.15);
}
void Sound::PlayGunSniperShotSound() {
    play_throttled(audioSource_gun, audioClipSniperShot, &Sound::isGunSound, 0.25);
}
void Sound::PlayGunRifle2ShotSound() {
    play_throttled(audioSource_gun, audioClipeRifleShot2, &Sound::isGunSound, 0.2);
}
void Sound::PlayGunShotgunSound() {
    play_throttled(audioSource_gun, audioClipeShotgunShot, &Sound::isGunSound, 0.3);
}
void Sound::PlayGunFamus() { play_throttled(audioSource_gun, audioClipeFamus, &Sound::isGunSound, 0.3); }
void Sound::PlayGunMashine() { play_throttled(audioSource_gun, audioClipeMashine, &Sound::isGunSound, 0.35); }
void Sound::PlayButtonClick() {
    play_throttled(audioSource_bt, audioClipeButtonClick, &Sound::isBt1Sound, 0.1);
}
void Sound::PlayButtonArt2() { play_throttled(audioSource, audioClipeButtonArt1, &Sound::isBt1Sound, 0.1); }
void Sound::PlayButton1() { play_throttled(audioSource, audioClipeButton1, &Sound::isBt1Sound, 0.1); }
// Shares isBt1Sound with the buttons and deaths, so an explosion within 0.1 s after a click is
// dropped.
void Sound::PlayTankExplosion() {
    play_throttled(audioSource_explosion, audioClipeTankExplo, &Sound::isBt1Sound, 0.1);
}

void Sound::PlayMonsterDeath() {
    // The same test as in play_throttled, made early so that a call that would be dropped draws no
    // random number.
    if (!effects_allowed() || !isBt1Sound) return;
    const std::string* clips[] = {&audioClipeDeath1, &audioClipeDeath2, &audioClipeDeath3, &audioClipeDeath4};
    // The upper bound has to be exclusive: picks 1 to 4 become indexes 0 to 3 of the four clips.
    int pick = engine::app().random.range_int(1, 5);
    play_throttled(audioSource_death, *clips[pick - 1], &Sound::isBt1Sound, 0.1);
}

void Sound::PlayBossAlert() {
    if (!effects_allowed()) return;
    audioSource_explosion->play_one_shot(audioClibossAlert);
}

void Sound::playBgmTitle() {
    // The setting decides only about the jingle; the looping title music below starts either way.
    if (store::get(keys::bgm_on) == 1) audioSource_start_title->play_one_shot(audioClipeBgm_start_title);
    audioSource_title->play();
}

void Sound::stopBgmTitle() { audioSource_title->stop(); }
void Sound::playBgmGame() { audioSource_ingameBG->play(); }
void Sound::stopBgmGame() { audioSource_ingameBG->stop(); }

void Sound::BGSoundSpeedOn() {
    audioSource_title->set_pitch(1.0f);
    audioSource_ingameBG->set_pitch(1.0f);
}

void Sound::BGSoundSpeedOff() {
    // Pitch 0 freezes the music where it stands; pitch 1 carries on from there.
    audioSource_title->set_pitch(0.0f);
    audioSource_ingameBG->set_pitch(0.0f);
}

void Sound::SoundAllMute() {
    audioSource_gun->set_mute(true);
    audioSource->set_mute(true);
    audioSource_bt->set_mute(true);
}

void Sound::SoundAllOn() {
    audioSource_gun->set_mute(false);
    audioSource->set_mute(false);
    audioSource_bt->set_mute(false);
}

void click_sound() {
    if (auto* s = Sound::Instance()) s->PlayButtonClick();
}
void refusal_sound() {
    if (auto* s = Sound::Instance()) s->PlayButtonArt2();
}
void success_sound() {
    if (auto* s = Sound::Instance()) s->PlayButton1();
}

}  // namespace game
