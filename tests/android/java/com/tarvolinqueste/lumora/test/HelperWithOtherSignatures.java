package com.tarvolinqueste.lumora.test;

/** A helper whose methods have the expected names but other signatures. */
public final class HelperWithOtherSignatures {
    public static int getDeviceID() {
        return 42;
    }

    public static void iabPurchase(String productId) {
        throw new AssertionError("reached through the wrong signature");
    }

    public static String shareFacebookAndroid() {
        return "true";
    }
}
