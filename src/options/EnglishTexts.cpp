/*
 * Holds the whole translation as one table, which GameOptions::Apply copies into the screen texts
 * when English is chosen.
 */
#include "options/EnglishTexts.h"

// Builds a new map on each call, so the caller may keep or change its copy.
std::unordered_map<std::string, std::string> EnglishTexts() {
    // Keys are compared byte for byte, full-width punctuation included, so a label reworded in the
    // game needs its key reworded here.
    return {
        {"ログイン成功", "Signed in"},
        {"ログイン失敗", "Sign-in failed"},
        {"データをすべて削除しても良いですか？", "Delete all records?"},
        {"指先ひとつでゴールまで転がそう！", "Roll the ball to the goal with one finger!"},
        {"オプション", "OPTIONS"},
        {"音楽", "Music"},
        {"効果音", "Sound effects"},
        {"フルスクリーン", "Fullscreen"},
        {"言語", "Language"},
        {"フリック判定", "Flick mode"},
        {"きびしい", "strict"},
        {"やさしい", "forgiving"},
        {"閉じる", "CLOSE"},
        {"ポーズ", "PAUSED"},
        {"あそびかた", "HOW TO PLAY"},
        {"フリック：ボールを転がす", "Flick: roll the ball"},
        {"ダブルタップ / Space：ジャンプ", "Double tap / Space: jump"},
        {"矢印キー / WASD：転がす", "Arrow keys / WASD: roll"},
        {"ゲームパッド：スティック / 十字キー", "Gamepad: left stick / d-pad"},
        {"A：ジャンプ　B：戻る", "A: jump   B: back"},
        {"Esc / II / Start：ポーズ", "Esc / II / Start: pause"},
        {"指を動かしたまま離す", "Lift your finger while it still moves"},
        {"ダブルタップ：ジャンプ", "Double tap: jump"},
        {"II：ポーズ", "II: pause"},
        {"「やさしい」判定：止めて離しても転がる", "Forgiving mode: stopped strokes roll too"},
    };
}
