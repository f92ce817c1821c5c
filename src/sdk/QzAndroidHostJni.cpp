/*
 * Carries calls between the game and a static Java class over JNI. Loading the library runs
 * onLoad, which keeps the virtual machine pointer and a global reference to the class; every later
 * call rests on those two, so open() gives no bridge until they are set. Outgoing calls with no
 * result go through callVoid, which finds an environment for the current thread, looks the method
 * up by name and signature, converts the arguments and clears whatever Java threw. Messages from
 * Java come in through the exported native function and are posted to the current host.
 */
#include "sdk/QzAndroidHostJni.h"

#if defined(__ANDROID__)

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"

namespace {

// Written by onLoad and read by the calls below. While hostClass is null, callVoid does nothing,
// getLocalConfig returns an empty string, and open() hands lookupError to its caller.
JavaVM* javaVm = nullptr;
jclass hostClass = nullptr;
std::string lookupError = "JNI_OnLoad has not run";

// The NDK's AttachCurrentThread takes JNIEnv**, the desktop JDK's void**;
// this hands over whichever the jni.h at hand declares.
struct EnvironmentOut {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

// The SDK runs on its own loop thread, which Java does not know yet.
JNIEnv* environment() {
    JNIEnv* env = nullptr;
    if (!javaVm) return nullptr;
    // A JNIEnv belongs to one thread, so it is asked for on each call and not kept. GetEnv leaves
    // env null for a detached thread, and attaching then fills it.
    if (javaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED &&
        javaVm->AttachCurrentThread(EnvironmentOut{&env}, nullptr) != JNI_OK)
        return nullptr;
    return env;
}

// Java's strings are UTF-16; the SDK's are UTF-8 (and may hold characters
// beyond the BMP, which JNI's "modified UTF-8" would mangle).
jstring toJava(JNIEnv* env, const std::string& text) {
    std::vector<jchar> units;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::uint32_t code = 0xFFFD;
        // The lead byte's high bits give the sequence length; a byte that fits no pattern counts
        // as one, so the loop moves forward on any input.
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 1;
        // A sequence cut off by the end of the text keeps the replacement character U+FFFD, and
        // the step below then ends the loop without reading past the text.
        if (i + length <= text.size()) {
            // The mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F for
            // three, 0x07 for four. F0 9F 98 80 starts as 0 and grows by six bits a byte through
            // 0x1F and 0x7D8 to 0x1F600.
            code = length == 1 ? c : c & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (text[i + k] & 0x3F);
        }
        i += length;
        if (code >= 0x10000) {
            // Splits the 20 bits above the BMP into a surrogate pair: 0x1F600 leaves 0xF600, whose
            // upper ten bits are 0x3D and lower ten 0x200, giving D83D DE00.
            code -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(code));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

// The way back from toJava. A null Java string becomes an empty one, so callers cannot tell the
// two apart.
std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    std::string out;
    for (jsize i = 0; i < length; ++i) {
        std::uint32_t code = units[i];
        // A high surrogate takes the next unit with it, and ++i keeps the loop from reading that
        // unit again: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < length)
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    env->ReleaseStringChars(text, units);
    return out;
}

// A Java exception must not stay pending past the call that raised it.
bool cleared(JNIEnv* env, const char* method) {
    // Few JNI functions may be called while an exception is pending, so this runs straight after
    // each lookup and call. True means the result of that call must not be used.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    engine::Log::error(std::string("[QzCommon]:aa.b.c.a.") + method + " 调用异常");
    return true;
}

// One argument for callVoid, either a ready jvalue or a pointer to text that still needs a Java
// string. The text is not copied, so it must outlive the call; the methods below pass their own
// parameters, which do.
struct Argument {
    Argument(int v) { value.i = v; }
    Argument(float v) { value.f = v; }
    Argument(const std::string& v) : text(&v) {}
    jvalue value{};
    const std::string* text = nullptr;
};

// The signature must match the Java declaration, and the arguments must follow its order and
// types: nothing checks this at compile time. A method that is not found raises an exception in
// Java, which is logged and cleared, and the call is dropped.
void callVoid(const char* method, const char* signature, std::initializer_list<Argument> arguments = {}) {
    JNIEnv* env = environment();
    if (!env || !hostClass) return;
    jmethodID id = env->GetStaticMethodID(hostClass, method, signature);
    if (cleared(env, method) || !id) return;
    std::vector<jvalue> values;
    std::vector<jobject> locals;
    for (const Argument& a : arguments) {
        jvalue v = a.value;
        if (a.text) {
            v.l = toJava(env, *a.text);
            locals.push_back(v.l);
        }
        values.push_back(v);
    }
    // The A form takes an array of jvalue, so a float stays in its f member and is not widened to
    // double as a variadic call would do.
    env->CallStaticVoidMethodA(hostClass, id, values.data());
    cleared(env, method);
    // A thread attached from native code has no Java frame whose return would free local
    // references, so they would pile up with each call if not deleted here.
    for (jobject local : locals) env->DeleteLocalRef(local);
}

} // namespace

void QzAndroidHostJni::onLoad(JavaVM* vm) {
    javaVm = vm;
    JNIEnv* env = environment();
    if (!env) {
        lookupError = "no JNIEnv";
        return;
    }
    jclass local = env->FindClass("aa/b/c/a");
    if (!local || env->ExceptionCheck()) {
        // The failed lookup leaves its exception pending, and JNI_OnLoad must not return to Java
        // with it.
        env->ExceptionClear();
        lookupError = "ClassNotFoundException: aa.b.c.a";
        return;
    }
    // The local reference from FindClass holds only on this thread and until the native call
    // returns; the global one can be used later from the SDK's loop thread.
    hostClass = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
}

std::shared_ptr<QzAndroidHost> QzAndroidHostJni::open(std::string& error) {
    if (!hostClass) {
        error = lookupError;
        return nullptr;
    }
    return std::make_shared<QzAndroidHostJni>();
}

std::string QzAndroidHostJni::getLocalConfig() {
    JNIEnv* env = environment();
    if (!env || !hostClass) return {};
    jmethodID id = env->GetStaticMethodID(hostClass, "getLocalConfig", "()Ljava/lang/String;");
    if (cleared(env, "getLocalConfig") || !id) return {};
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(hostClass, id));
    if (cleared(env, "getLocalConfig")) return {};
    std::string out = fromJava(env, text);
    env->DeleteLocalRef(text);
    return out;
}

void QzAndroidHostJni::showBanner(const std::string& p) {
    callVoid("showBanner", "(Ljava/lang/String;)V", {p});
}
void QzAndroidHostJni::hideBanner(const std::string& u) {
    callVoid("hideBanner", "(Ljava/lang/String;)V", {u});
}
void QzAndroidHostJni::showInterstitial() { callVoid("showInterstitial", "()V"); }
void QzAndroidHostJni::showFullScreenVideo() { callVoid("showFullScreenVideo", "()V"); }
void QzAndroidHostJni::showVideo() { callVoid("showVideo", "()V"); }
void QzAndroidHostJni::showNativeIcon(const std::string& p) {
    callVoid("showNativeIcon", "(Ljava/lang/String;)V", {p});
}
void QzAndroidHostJni::hideNativeIcon() { callVoid("hideNativeIcon", "()V"); }
void QzAndroidHostJni::eventLevel(int level, const std::string& status) {
    callVoid("eventLevel", "(ILjava/lang/String;)V", {level, status});
}
void QzAndroidHostJni::eventLevel(int level, const std::string& status, const std::string& gameName) {
    // The same Java name as above: the longer signature is what selects the three-argument
    // overload.
    callVoid("eventLevel", "(ILjava/lang/String;Ljava/lang/String;)V", {level, status, gameName});
}
void QzAndroidHostJni::eventWithName(const std::string& name) {
    callVoid("eventWithName", "(Ljava/lang/String;)V", {name});
}
void QzAndroidHostJni::eventWithNameAndstringValue(const std::string& name, const std::string& value) {
    callVoid("eventWithNameAndstringValue", "(Ljava/lang/String;Ljava/lang/String;)V", {name, value});
}
void QzAndroidHostJni::eventWithNameAndIntValue(const std::string& name, float value) {
    // F in the signature makes this a Java float, whatever the method's name says, so the Argument
    // must be built from a float and not an int.
    callVoid("eventWithNameAndIntValue", "(Ljava/lang/String;F)V", {name, value});
}
void QzAndroidHostJni::eventWithNameAndJsonValue(const std::string& name, const std::string& value) {
    callVoid("eventWithNameAndJsonValue", "(Ljava/lang/String;Ljava/lang/String;)V", {name, value});
}
void QzAndroidHostJni::showNativeMoreGame() { callVoid("showNativeMoreGame", "()V"); }
void QzAndroidHostJni::showPrivacyAgreement() { callVoid("showPrivacyAgreement", "()V"); }
void QzAndroidHostJni::vibrateShort() { callVoid("vibrateShort", "()V"); }
void QzAndroidHostJni::vibrateLong() { callVoid("vibrateLong", "()V"); }
void QzAndroidHostJni::gameExit() { callVoid("gameExit", "()V"); }
void QzAndroidHostJni::showRealNameAuthPanel(const std::string& u) {
    callVoid("showRealNameAuthPanel", "(Ljava/lang/String;)V", {u});
}

// The library's entry point: Java loads the game's library on its main
// thread, where the application's class loader can find the host class.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // The exported name of JNI_OnLoad is what the virtual machine looks for, and the version
    // returned below is the one environment() asks GetEnv for.
    QzAndroidHostJni::onLoad(vm);
    return JNI_VERSION_1_6;
}

// The host's messages to the game: aa.b.c.a declares
// `static native void sendMessageToGame(String method, String text)`.
extern "C" JNIEXPORT void JNICALL Java_aa_b_c_a_sendMessageToGame(JNIEnv* env, jclass, jstring method,
                                                                  jstring text) {
    // Runs on whichever thread Java calls from, with that thread's env. With no current host the
    // message is dropped.
    if (auto host = QzAndroidHost::current()) host->postMessage(fromJava(env, method), fromJava(env, text));
}

#endif
