package com.tarvolinqueste.lumora.test;

/** A helper of an older shell, without any of the methods the native side calls. */
public final class HelperWithoutMethods {
    public static String version() {
        return "1";
    }
}
